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
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) {
  std::fputs("Usage: pqv120-cli points [FILE] [--from KIND]\n"
             "\n"
             "Reads the points of FILE (default: standard input) as the conversions read\n"
             "them and prints the kind of data it holds and why, every point with its line\n"
             "(name, code, east, north, height, role), the lines that give no point and\n"
             "why, and the survey check: names that stand in two places, points far from\n"
             "all others, stations without observations. Names and codes are written in\n"
             "UTF-8.\n"
             "\n",
             to);
  std::fputs(kFromOptionUsage, to);
  std::fputs("\n"
             "Exit status: 0 when the text gives points (findings or not), 1 when it gives\n"
             "none or FILE cannot be read, 2 for a usage error.\n",
             to);
}

int UsageError(const std::string& error) {
  std::fprintf(stderr, "pqv120-cli points: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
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
  std::string text = input.kind_line + "\n";
  Table table;
  table.Add({"line", "name", "code", "east", "north", "height", "role"});
  for (const Point& point : set.points) {
    table.Add({std::to_string(point.line), point.name, point.code, FormatFixed(point.east, 3),
               FormatFixed(point.north, 3), point.height ? FormatFixed(*point.height, 3) : "-",
               std::string(PointRoleName(point.role))});
  }
  text += table.Text({true, false, false, true, true, true, false});

  if (!set.unread.empty()) {
    text += "\nlines that give no point:\n";
    for (const UnreadLine& line : set.unread) {
      text += "  line " + std::to_string(line.line) + ": " + line.why + "\n";
    }
  }
  std::vector<Finding> findings = CheckSurvey(set);
  text += "\ncheck: " + std::to_string(findings.size()) +
          (findings.size() == 1 ? " finding\n" : " findings\n");
  for (const Finding& finding : findings) text += "  " + finding.message + "\n";
  text += "\n" + std::to_string(set.points.size()) + " points, " +
          std::to_string(set.unread.size()) + " lines that give none\n";
  return text;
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
      if (i + 1 >= args.size()) return UsageError("--from needs a KIND");
      if (!TakeFromOption(args[++i], &from, &error)) return UsageError(error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + arg + "'");
    } else if (have_file) {
      return UsageError("too many arguments");
    } else {
      file = arg;
      have_file = true;
    }
  }
  PointInput input;
  if (!ReadPointInput("points", file, from, &input)) return 1;
  if (!WriteStdout(Report(input))) {
    std::fputs("pqv120-cli points: cannot write standard output\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace pqv::cli
