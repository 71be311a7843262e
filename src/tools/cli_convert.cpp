// pqv120-cli convert KIND [FILE]: one of the window's conversions, from a file
// or standard input to standard output, byte for byte.
#include <cstdio>
#include <string>
#include <string_view>

#include "convert/conversions.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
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

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "pqv120-cli convert: %s\n\n%s", problem.c_str(),
               tool::Say(text::kConvertUsage).c_str());
  return 2;
}

}  // namespace

int RunConvert(const Args& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(tool::Say(text::kConvertUsage).c_str(), stdout);
    return 0;
  }
  if (args.empty()) return UsageError(tool::Say(text::kKindMissing));
  if (args.size() > 2) return UsageError(tool::Say(text::kTooManyArguments));

  const Kind* kind = nullptr;
  for (const Kind& candidate : kKinds) {
    if (args[0] == candidate.name) kind = &candidate;
  }
  if (!kind) return UsageError(tool::Say(text::kUnknownKind, {args[0]}));

  std::string input, error;
  if (!ReadAllBytes(args.size() == 2 ? args[1] : "", &input, &error)) {
    std::fprintf(stderr, "pqv120-cli convert: %s\n", tool::Say(text::kCannotRead, {error}).c_str());
    return 2;
  }
  ConversionResult result = kind->convert(input);
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 1;
  }
  if (!WriteStdout(result.text)) {
    std::fprintf(stderr, "pqv120-cli convert: %s\n", tool::Say(text::kCannotWriteStdout).c_str());
    return 2;
  }
  const std::string warning = result.Warning();
  if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
  return 0;
}

}  // namespace pqv::cli
