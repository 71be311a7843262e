// The points of a text moved into another system, as ORTIQ coordinate lines:
// names, codes and order kept, a line for each point, the height field left
// empty where the point has none.
#pragma once

#include <functional>
#include <string>

#include "points/point_set.h"
#include "transform/transformer.h"

namespace pqv {

struct MovedPoints {
  bool ok = false;
  std::string message;  // UTF-8: why nothing was written
  std::string text;     // code page 936, CR LF
  size_t points = 0;
};

// move takes a point to the other system; false when it cannot, which
// refuses the whole text, naming the point.
MovedPoints MovePoints(const PointSet& set, const std::function<bool(GridPoint*)>& move);

// A change of system through PROJ between two grids (EPSG codes), east and
// north first: the change of a Gauss-Krüger zone, or of datum where PROJ
// knows one. Heights are carried over as they are.
class SystemChange {
 public:
  // False with *error, as the exports say it, for a system PROJ does not
  // know, a geographic one (the lines hold metres), or no way between them.
  bool Start(const CoordinateSystem& from, const CoordinateSystem& to, std::string* error);
  bool Move(GridPoint* point) const;

 private:
  ProjPipeline pipeline_;
};

}  // namespace pqv
