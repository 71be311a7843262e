/*
 * Turns the choice of a code table into a loaded one, with anything wrong told on standard error,
 * and lays out the lines drawn from coded points as one UTF-8 report.
 */
#include "tools/tool_code_table.h"

#include <cstdio>

#include "core/stored_settings.h"
#include "core/utf8_text.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {

bool ReadCodesOption(const char* command, const std::optional<std::string>& codes, CodeTable* table) {
  const CodeTableRead read = ReadChosenCodeTable(codes ? *codes : ReadStoredCodeTableChoice());
  // An error leaves *table untouched; problems are only printed, and the table is still handed
  // over.
  if (!read.error.empty()) {
    Print(stderr, "pqv120-cli %s: %s\n", command, read.error.c_str());
    return false;
  }
  for (const std::string& problem : read.problems) {
    Print(stderr, "pqv120-cli %s: %s", command, tool::Say(text::kCodeTableProblem, {problem}).c_str());
  }
  *table = read.table;
  return true;
}

std::string CodeLinesReport(const std::vector<Point>& points, const LineWork& work) {
  std::string report = tool::Say(text::kCodeLinesHead, {std::to_string(work.lines.size())});
  for (const CodeLine& line : work.lines) {
    std::string names;
    // The indexes in line.points are used unchecked, so work must come from this same vector of
    // points. Names A, B and C give "A B C".
    for (size_t index : line.points) names += (names.empty() ? "" : " ") + Cp936ToUtf8(points[index].name);
    report += tool::Say(line.closed ? text::kClosedCodeLine : text::kCodeLine,
                        {Cp936ToUtf8(line.Name()), std::to_string(line.points.size()), names});
  }
  if (!work.findings.empty()) {
    report += tool::Say(text::kCodeLineFindings, {std::to_string(work.findings.size())});
    for (const LineFinding& finding : work.findings) report += "  " + finding.message + "\n";
  }
  return report;
}

}  // namespace pqv::cli
