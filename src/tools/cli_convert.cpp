// pqv120-cli convert KIND [FILE]: one of the window's conversions, from a file
// or standard input to standard output, byte for byte.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "kinds/data_kinds.h"
#include "tools/cli_commands.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

// Builds the KIND list from DataKinds() at each call, leaving out kinds that have no convert
// function. RunConvert refuses the same ones, so the help names just what the command accepts.
std::string Usage() {
  std::string kinds;
  for (const DataKind& kind : DataKinds()) {
    if (!kind.convert) continue;
    std::string name(kind.name);
    // Pads short names with spaces to six columns so that the titles line up. The max keeps a
    // longer name whole, since resize to a plain 6 would cut it.
    name.resize(std::max<std::size_t>(name.size(), 6), ' ');
    kinds += "  " + name + "  " + std::string(kind.title) + " to " +
             (kind.writes == ConvertedText::kOrtiqLines ? "ORTIQ coordinate lines\n"
                                                        : "one code per line\n");
  }
  return "Usage: pqv120-cli convert KIND [FILE]\n"
         "Converts FILE (standard input when absent or '-') and writes the result to\n"
         "standard output. KIND is one of:\n" +
         kinds +
         "Lines of the result that the uploads would read otherwise than meant (a\n"
         "control byte, a comma or a space inside a name or code, a number that is\n"
         "not finite) are listed on standard error; the bytes are kept.\n"
         "Exit status: 0 converted; 1 the data does not convert (the message goes to\n"
         "standard error) or FILE cannot be read; 2 usage error or standard output\n"
         "cannot be written.\n";
}

// The status comes back as the return value, so a caller can report and leave in one statement.
// Standard output stays empty, which matters when it is piped on.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "pqv120-cli convert: %s\n\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

}  // namespace

int RunConvert(const Args& args) {
  // Help is recognised only as the sole argument; beside another one, "--help" is looked up as a
  // KIND and refused.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (args.empty()) return UsageError("missing KIND");
  if (args.size() > 2) return UsageError("too many arguments");

  const DataKind* kind = FindDataKind(args[0]);
  // Settled before any input is read, so a wrong KIND never waits on standard input.
  if (!kind || !kind->convert) return UsageError("unknown KIND '" + args[0] + "'");

  std::string input, error;
  // An empty name makes ReadAllBytes take standard input.
  if (!ReadAllBytes(args.size() == 2 ? args[1] : "", &input, &error)) {
    std::fprintf(stderr, "pqv120-cli convert: cannot read %s\n", error.c_str());
    return 1;
  }
  ConversionResult result = kind->convert(input);
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 1;
  }
  // Status 2 rather than 1, so a script can tell an output that failed from data that does not
  // convert.
  if (!WriteStdout(result.text)) {
    std::fputs("pqv120-cli convert: cannot write standard output\n", stderr);
    return 2;
  }
  // Asked for only after the data are out: a warning changes neither the bytes nor the status 0.
  const std::string warning = result.Warning();
  if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
  return 0;
}

}  // namespace pqv::cli
