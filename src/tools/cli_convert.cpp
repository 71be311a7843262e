// pqv120-cli convert KIND [FILE]: one of the window's conversions, from a file
// or standard input to standard output, byte for byte.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "kinds/data_kinds.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

std::string Usage() {
  std::string usage = tool::Say(text::kConvertUsageHead);
  for (const DataKind& kind : DataKinds()) {
    if (!kind.convert) continue;
    std::string name(kind.name);
    name.resize(std::max<std::size_t>(name.size(), 6), ' ');
    usage += tool::Say(text::kConvertKindLine,
                       {name, tool::InUserLanguage(kind.title, kind.chinese_title),
                        tool::Say(kind.writes == ConvertedText::kOrtiqLines ? text::kToOrtiqLines
                                                                             : text::kToCodeLines)});
  }
  return usage + tool::Say(text::kConvertUsageTail);
}

int UsageError(const std::string& problem) {
  Print(stderr, "pqv120-cli convert: %s\n\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

}  // namespace

int RunConvert(const Args& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    PrintText(stdout, Usage().c_str());
    return 0;
  }
  if (args.empty()) return UsageError(tool::Say(text::kKindMissing));
  if (args.size() > 2) return UsageError(tool::Say(text::kTooManyArguments));

  const DataKind* kind = FindDataKind(args[0]);
  if (!kind || !kind->convert) return UsageError(tool::Say(text::kUnknownKind, {args[0]}));

  std::string input, error;
  if (!ReadAllBytes(args.size() == 2 ? args[1] : "", &input, &error)) {
    Print(stderr, "pqv120-cli convert: %s\n", tool::Say(text::kCannotRead, {error}).c_str());
    return 1;
  }
  ConversionResult result = kind->convert(input);
  if (!result.ok) {
    Print(stderr, "%s\n", result.message.c_str());
    return 1;
  }
  if (!WriteStdout(result.text)) {
    Print(stderr, "pqv120-cli convert: %s\n", tool::Say(text::kCannotWriteStdout).c_str());
    return 2;
  }
  const std::string warning = result.Warning();
  if (!warning.empty()) Print(stderr, "%s\n", warning.c_str());
  return 0;
}

}  // namespace pqv::cli
