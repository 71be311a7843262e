// Which kind of data a text holds, told from the text itself, with the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "points/point_kind.h"
#include "points/point_set.h"

namespace pqv {

struct KindVerdict {
  PointKind kind;
  size_t points = 0;  // what reading the text as this kind gives
  std::string why;    // UTF-8: what in the text makes it fit, or not
};

struct KindDetection {
  std::vector<KindVerdict> fits;    // the kinds the text fits, the most points first
  std::vector<KindVerdict> misfits; // every other kind, with the reason
};

// Reads the text as every kind. A kind fits when it gives points and, for the
// comma-separated kinds, at least as many lines read as points as lines that
// do not. Where several fit the caller chooses; the first gives the most points.
KindDetection DetectPointKind(std::string_view text);

// Why the text fits a kind or not, given what reading it gave.
KindVerdict JudgePointKind(const PointSet& set);

}  // namespace pqv
