// The lines a survey's codes draw, as a code table says (code_table.h).
//
// In the order the points stand in the text, each point whose code is a line
// code joins the open line of that code, or starts one. A line code followed
// by digits that make no other code of the table ("路边线2") is a string of
// its own beside "路边线". Control words after the code, separated by a space:
// B starts a new line (the open one ends), E ends the line after this point,
// C closes it back to its first point. A closed-line code closes its line when
// the line ends (by B, E or the end of the text). Codes not in the table, point
// codes, and codes whose words after the space are not control words, are
// points only. A line whose segments meet where they do not follow each
// other is a finding (looked for in lines of up to 2000 points).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "linework/code_table.h"
#include "points/point_set.h"

namespace pqv {

struct CodeLine {
  std::string code;    // code page 936: the table's code ("路边线")
  std::string string;  // the string number's digits ("2"), or empty
  std::vector<size_t> points;  // indices into the points, in the order measured
  bool closed = false;         // back to its first point; points holds it once
  std::string layer;   // code page 936: the code's layer
  int colour = 0;      // AutoCAD colour index; 0 when the table gives none

  std::string Name() const { return code + string; }  // "路边线2"
};

enum class LineFindingKind { kOnePoint, kTooFewToClose, kSelfCrossing };

struct LineFinding {
  LineFindingKind kind;
  std::vector<size_t> points;  // the line's points
  std::string message;         // UTF-8: "路边线2 只有 1 个点 (第 7 行)"
};

struct LineWork {
  // The lines of two points or more (a closed one of three or more), in the
  // order they started. A line of one point is only a finding.
  std::vector<CodeLine> lines;
  std::vector<LineFinding> findings;
};

LineWork BuildCodeLines(const std::vector<Point>& points, const CodeTable& table);

}  // namespace pqv
