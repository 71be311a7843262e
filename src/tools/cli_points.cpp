// pqv120-cli points [FILE] [--from KIND]: the points of a text as a table, the
// lines that give none and the survey check's findings.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/utf8_text.h"
#include "points/survey_check.h"
#include "tools/tool_code_table.h"
#include "tools/cli_commands.h"
#include "tools/tool_point_input.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) {
  PrintText(to, tool::Say(text::kPointsUsageHead).c_str());
  PrintText(to, FromOptionUsage().c_str());
  PrintText(to, tool::Say(text::kCodesUsage).c_str());
  PrintText(to, tool::Say(text::kPointsUsageTail).c_str());
}

// The cells of a point's row in the table, code page 936 bytes.
std::array<std::string, 7> RowOf(const Point& point) {
  return {std::to_string(point.line), point.name, point.code, FormatFixed(point.east, 3),
          FormatFixed(point.north, 3), point.height ? FormatFixed(*point.height, 3) : "-",
          std::string(PointRoleName(point.role))};
}

// The table of the points, its columns as wide as their widest cell, written
// out a piece at a time: a large text's table is not held whole. Cells are
// code page 936 bytes, whose count is also their width on a terminal (a
// Chinese character is two of each); they are written as UTF-8.
bool WriteTable(const PointSet& set) {
  // The titles as code page 936 bytes, like the cells.
  const std::array<std::string, 7> header = {
      tool::SayInCp936(text::kColumnLine),  tool::SayInCp936(text::kColumnName),
      tool::SayInCp936(text::kColumnCode),  tool::SayInCp936(text::kColumnEast),
      tool::SayInCp936(text::kColumnNorth), tool::SayInCp936(text::kColumnHeight),
      tool::SayInCp936(text::kColumnRole)};
  constexpr std::array<bool, 7> kRightAligned = {true, false, false, true, true, true, false};
  std::array<size_t, 7> widths{};
  auto measure = [&](const std::array<std::string, 7>& row) {
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  };
  measure(header);
  for (const Point& point : set.points) measure(RowOf(point));

  // Pieces end with a line, so a console never receives half a character.
  constexpr size_t kPiece = 1 << 20;
  std::string piece;
  auto add = [&](const std::array<std::string, 7>& row) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      std::string pad(widths[i] - row[i].size(), ' ');
      line += (i ? "  " : "") +
              (kRightAligned[i] ? pad + Cp936ToUtf8(row[i]) : Cp936ToUtf8(row[i]) + pad);
    }
    piece += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    if (piece.size() < kPiece) return true;
    bool written = PrintText(stdout, piece);
    piece.clear();
    return written;
  };
  if (!add(header)) return false;
  for (const Point& point : set.points) {
    if (!add(RowOf(point))) return false;
  }
  return PrintText(stdout, piece);
}

// What follows the table: the lines that give no point and the survey check.
std::string Findings(const PointSet& set) {
  std::string report;
  if (!set.unread.empty()) {
    report += tool::Say(text::kLinesWithoutPoint);
    for (const UnreadLine& line : set.unread) {
      report += tool::Say(text::kLineWithoutPoint, {std::to_string(line.line), line.why});
    }
  }
  std::vector<Finding> findings = CheckSurvey(set);
  report += findings.size() == 1 ? tool::Say(text::kCheckOneFinding)
                               : tool::Say(text::kCheckFindings, {std::to_string(findings.size())});
  for (const Finding& finding : findings) report += "  " + finding.message + "\n";
  report += tool::Say(text::kPointsSummary,
                   {std::to_string(set.points.size()), std::to_string(set.unread.size())});
  return report;
}

}  // namespace

int RunPoints(const Args& args) {
  std::string file;
  std::optional<PointKind> from;
  std::optional<std::string> codes;
  auto parse = [&]() -> std::string {
    bool have_file = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& arg = args[i];
      std::string error;
      if (arg == "--from") {
        if (i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {"--from"});
        if (!TakeFromOption(args[++i], &from, &error)) return error;
      } else if (arg == "--codes") {
        if (i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {"--codes"});
        codes = args[++i];
      } else if (arg.size() > 1 && arg[0] == '-') {
        return tool::Say(text::kUnknownOption, {arg});
      } else if (have_file) {
        return tool::Say(text::kTooManyArguments);
      } else {
        file = arg;
        have_file = true;
      }
    }
    return "";
  };
  if (std::optional<int> done = tool::OpenSubCommand("pqv120-cli points", PrintUsage, args, parse)) {
    return *done;
  }
  CodeTable table;
  if (!ReadCodesOption("points", codes, &table)) return 1;
  PointInput input;
  if (!ReadPointInput("points", file, from, &input)) return 1;
  const std::string lines =
      table.entries.empty() ? "" : CodeLinesReport(input.set.points, BuildCodeLines(input.set.points, table));
  if (!PrintText(stdout, input.kind_line + "\n") || !WriteTable(input.set) ||
      !PrintText(stdout, lines) || !PrintText(stdout, Findings(input.set))) {
    Print(stderr, "pqv120-cli points: %s\n", tool::Say(text::kCannotWriteStdout).c_str());
    return 1;
  }
  return 0;
}

}  // namespace pqv::cli
