// The code table: which point codes are lines, closed lines or points, and on
// what layer and in what colour their drawing goes. A small CSV file, one code
// a line ("编码,类型,图层,颜色", or "code,kind,layer,colour"), in UTF-8 or code
// page 936. The user's table, or the default one the program ships.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pqv {

enum class CodeKind { kPoint, kLine, kClosedLine };

std::string_view CodeKindName(CodeKind kind);  // "点", "线", "闭合线" (UTF-8)

struct CodeEntry {
  std::string code;   // bytes of code page 936, as the points' codes
  CodeKind kind = CodeKind::kPoint;
  std::string layer;  // code page 936; empty: the code's own layer
  int colour = 0;     // AutoCAD colour index 1..255; 0: none given
  size_t line = 0;    // its line in the table, from 1
};

struct CodeTable {
  std::vector<CodeEntry> entries;  // in the table's order, each code once

  const CodeEntry* Find(std::string_view code) const;
  // The layer the drawing of the code goes on: the table's, or the code itself.
  std::string LayerOf(const CodeEntry& entry) const;
};

struct CodeTableRead {
  CodeTable table;
  std::string error;                  // UTF-8: why nothing was read; empty when read
  std::vector<std::string> problems;  // UTF-8: lines left out, each with its number and why
};

// The largest table read, in bytes: a code table is a page, not a data file.
inline constexpr size_t kMaxCodeTableBytes = 1 << 20;

// Reads a table. The header (a first line with a field 编码 or code) names
// the columns in any order; without one the columns are code, kind,
// layer, colour. A kind is 点/point, 线/line or 闭合线/closed; a colour an
// index 1..255 or one of the seven named (红 red, 黄 yellow, 绿 green, 青 cyan,
// 蓝 blue, 洋红 magenta, 白 white). A line with an empty code, a code holding a
// space, an unknown kind or colour, or a code given before is left out and
// listed. Empty lines and lines starting with '#' are skipped. UTF-8 (with or
// without its byte order mark) is taken as such; other bytes as code page 936.
CodeTableRead ReadCodeTable(std::string_view bytes);

// Reads the file at path (UTF-8).
CodeTableRead ReadCodeTableFile(const std::string& path);

// The table the program ships (resources/code-table.csv), built in.
std::string_view DefaultCodeTableText();
const CodeTable& DefaultCodeTable();

// The table a choice names, as the user keeps it (the window's setting,
// pqv120-cli --codes): "" or "none" for none (no lines: an empty table),
// "default" for the built-in one, else the path of a file (UTF-8).
inline constexpr const char* kDefaultCodeTableChoice = "default";
CodeTableRead ReadChosenCodeTable(const std::string& choice);

// A table of the codes of a feature-code text (comma lists, one or more a
// line, as the instrument's feature-code upload takes): every code a point,
// for the user to mark the lines. UTF-8 with a Chinese header.
std::string CodeTableOfFeatureCodes(std::string_view feature_codes);

// The feature-code text of a table: its codes, comma-separated, ten a line,
// code page 936 bytes, as the feature-code upload takes them.
std::string FeatureCodesOfTable(const CodeTable& table);

}  // namespace pqv
