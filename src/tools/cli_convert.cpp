// pqv120-cli convert KIND [FILE]: one of the window's conversions, from a file
// or standard input to standard output, byte for byte.
#include <cstdio>
#include <string>
#include <string_view>

#include "convert/conversions.h"
#include "tools/cli_commands.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

struct Kind {
  const char* name;
  ConversionResult (*convert)(std::string_view);
};

constexpr Kind kKinds[] = {
    {"tqx100", ConvertTqx100Coordinates}, {"tqx250", ConvertTqx250Coordinates},
    {"pqv900", ConvertPqv900Coordinates}, {"angles", ConvertAngleDistance},
    {"pcode", EncodePointCodes},
};

constexpr const char* kConvertUsage =
    "Usage: pqv120-cli convert KIND [FILE]\n"
    "Converts FILE (standard input when absent or '-') and writes the result to\n"
    "standard output. KIND is one of:\n"
    "  tqx100  TQX100 coordinate download to ORTIQ coordinate lines\n"
    "  tqx250  TQX200/250 coordinate download to ORTIQ coordinate lines\n"
    "  pqv900  PQV900 coordinate download to ORTIQ coordinate lines\n"
    "  angles  TQX200/250 angle and distance download to ORTIQ coordinate lines\n"
    "  pcode   TQX100 point-code download to one code per line\n"
    "Lines of the result that the uploads would read otherwise than meant (a\n"
    "control byte, a comma or a space inside a name or code, a number that is\n"
    "not finite) are listed on standard error; the bytes are kept.\n"
    "Exit status: 0 converted; 1 the data does not convert (the message goes to\n"
    "standard error) or FILE cannot be read; 2 usage error or standard output\n"
    "cannot be written.\n";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "pqv120-cli convert: %s\n\n%s", problem.c_str(), kConvertUsage);
  return 2;
}

}  // namespace

int RunConvert(const Args& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kConvertUsage, stdout);
    return 0;
  }
  if (args.empty()) return UsageError("missing KIND");
  if (args.size() > 2) return UsageError("too many arguments");

  const Kind* kind = nullptr;
  for (const Kind& candidate : kKinds) {
    if (args[0] == candidate.name) kind = &candidate;
  }
  if (!kind) return UsageError("unknown KIND '" + args[0] + "'");

  std::string input, error;
  if (!ReadAllBytes(args.size() == 2 ? args[1] : "", &input, &error)) {
    std::fprintf(stderr, "pqv120-cli convert: cannot read %s\n", error.c_str());
    return 1;
  }
  ConversionResult result = kind->convert(input);
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 1;
  }
  if (!WriteStdout(result.text)) {
    std::fputs("pqv120-cli convert: cannot write standard output\n", stderr);
    return 2;
  }
  const std::string warning = result.Warning();
  if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
  return 0;
}

}  // namespace pqv::cli
