// Which kind of data a text holds, told from the text itself, with the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kinds/data_kinds.h"
#include "points/point_set.h"

namespace pqv {

struct KindVerdict {
  PointKind kind = nullptr;
  size_t points = 0;  // what reading the text as this kind gives; 0 when it does not fit
  std::string why;    // UTF-8: what in the text makes it fit, or not
};

struct KindDetection {
  std::vector<KindVerdict> fits;    // the kinds the text fits, the most points first
  std::vector<KindVerdict> misfits; // every other kind, with the reason
};

// Reads the points of the text as the given kind.
PointSet ReadPoints(std::string_view text, PointKind kind);

// Reads the text as every kind of PointKinds(). A kind fits when it gives
// points and its rule says so. Where several fit the caller chooses; the first
// gives the most points, and of those the first in the table.
KindDetection DetectPointKind(std::string_view text);

// Why the text fits the kind or not, given what reading it as the kind gave.
KindVerdict JudgePointKind(PointKind kind, const PointSet& set);

}  // namespace pqv
