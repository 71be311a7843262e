// pqv120-cli points [FILE] [--from KIND]: the points of a text as a table, the
// lines that give none and the survey check's findings.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/utf8_text.h"
#include "points/survey_check.h"
#include "tools/cli_commands.h"
#include "tools/cli_point_input.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) {
  PrintText(to, tool::Say(text::kPointsUsageHead).c_str());
  PrintText(to, FromOptionUsage().c_str());
  PrintText(to, tool::Say(text::kPointsUsageTail).c_str());
}

int UsageError(const std::string& error) {
  Print(stderr, "pqv120-cli points: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

// A column title in the user's language, as code page 936 bytes like the cells.
std::string Title(const tool::Text& title) {
  std::string bytes;
  return Utf8ToCp936(tool::Say(title), &bytes) ? bytes : title.english;
}

// A table whose columns are as wide as their widest cell. Cells are code page
// 936 bytes, whose count is also their width on a terminal (a Chinese
// character is two of each); they are written as UTF-8.

class Table {
 public:
  void Add(std::vector<std::string> row) {
    widths_.resize(std::max(widths_.size(), row.size()));
    for (size_t i = 0; i < row.size(); ++i) widths_[i] = std::max(widths_[i], row[i].size());
    rows_.push_back(std::move(row));
  }
  // right_aligned[i]: numbers stand right-aligned.
  std::string Text(const std::vector<bool>& right_aligned) const {
    std::string text;
    for (const auto& row : rows_) {
      std::string line;
      for (size_t i = 0; i < row.size(); ++i) {
        std::string pad(widths_[i] - row[i].size(), ' ');
        bool right = i < right_aligned.size() && right_aligned[i];
        line += (i ? "  " : "") + (right ? pad + Cp936ToUtf8(row[i]) : Cp936ToUtf8(row[i]) + pad);
      }
      text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
  }

 private:
  std::vector<std::vector<std::string>> rows_;
  std::vector<size_t> widths_;
};

std::string Report(const PointInput& input) {
  const PointSet& set = input.set;
  std::string report = input.kind_line + "\n";
  Table table;
  table.Add({Title(text::kColumnLine), Title(text::kColumnName), Title(text::kColumnCode),
             Title(text::kColumnEast), Title(text::kColumnNorth), Title(text::kColumnHeight),
             Title(text::kColumnRole)});
  for (const Point& point : set.points) {
    table.Add({std::to_string(point.line), point.name, point.code, FormatFixed(point.east, 3),
               FormatFixed(point.north, 3), point.height ? FormatFixed(*point.height, 3) : "-",
               std::string(PointRoleName(point.role))});
  }
  report += table.Text({true, false, false, true, true, true, false});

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
  bool have_file = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    } else if (arg == "--from") {
      if (i + 1 >= args.size()) return UsageError(tool::Say(text::kNeedsValue, {"--from"}));
      if (!TakeFromOption(args[++i], &from, &error)) return UsageError(error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError(tool::Say(text::kUnknownOption, {arg}));
    } else if (have_file) {
      return UsageError(tool::Say(text::kTooManyArguments));
    } else {
      file = arg;
      have_file = true;
    }
  }
  PointInput input;
  if (!ReadPointInput("points", file, from, &input)) return 1;
  if (!PrintText(stdout, Report(input))) {
    Print(stderr, "pqv120-cli points: %s\n", tool::Say(text::kCannotWriteStdout).c_str());
    return 1;
  }
  return 0;
}

}  // namespace pqv::cli
