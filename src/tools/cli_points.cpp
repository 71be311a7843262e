// pqv120-cli points [FILE] [--from KIND]: the points of a text as a table, the
// lines that give none and the survey check's findings.
#include <algorithm>
#include <array>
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
  const std::array<std::string, 7> header = {"line", "name", "code", "east", "north", "height", "role"};
  constexpr std::array<bool, 7> kRightAligned = {true, false, false, true, true, true, false};
  std::array<size_t, 7> widths{};
  auto measure = [&](const std::array<std::string, 7>& row) {
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  };
  measure(header);
  for (const Point& point : set.points) measure(RowOf(point));

  constexpr size_t kPiece = 1 << 20;
  std::string text;
  auto add = [&](const std::array<std::string, 7>& row) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      std::string pad(widths[i] - row[i].size(), ' ');
      line += (i ? "  " : "") +
              (kRightAligned[i] ? pad + Cp936ToUtf8(row[i]) : Cp936ToUtf8(row[i]) + pad);
    }
    text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    if (text.size() < kPiece) return true;
    bool written = WriteStdout(text);
    text.clear();
    return written;
  };
  if (!add(header)) return false;
  for (const Point& point : set.points) {
    if (!add(RowOf(point))) return false;
  }
  return WriteStdout(text);
}

// What follows the table: the lines that give no point and the survey check.
std::string Findings(const PointSet& set) {
  std::string text;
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
  if (!WriteStdout(input.kind_line + "\n") || !WriteTable(input.set) ||
      !WriteStdout(Findings(input.set))) {
    std::fputs("pqv120-cli points: cannot write standard output\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace pqv::cli
