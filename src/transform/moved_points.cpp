/*
 * Turns a set of points into coordinate lines in another system. MovePoints walks the set and
 * leaves the change of place to a function it is given; SystemChange offers such a change through
 * a PROJ pipeline, and its Start must have succeeded before Move is called.
 */
#include "transform/moved_points.h"

#include <ogr_spatialref.h>

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"

namespace pqv {

MovedPoints MovePoints(const PointSet& set, const std::function<bool(GridPoint*)>& move) {
  MovedPoints moved;
  // ok stays false here, so an empty set counts as a failure, with the reason the set itself
  // gives, if it has one.
  if (set.points.empty()) {
    moved.message = Speak({"the text holds no point to transform", "文本中没有点，无从转换"}) +
                    (set.no_points.empty() ? "" : ": " + set.no_points);
    return moved;
  }
  for (const Point& point : set.points) {
    GridPoint grid{point.east, point.north, point.height};
    if (!move(&grid)) {
      moved.message = Speak({"point %2 of line %1 cannot be taken into the other system (outside the "
                             "projection?): nothing was written",
                             "第 %1 行的点 %2 无法转换到目标坐标系 (超出投影范围?)，什么都没有写"},
                            {std::to_string(point.line), Cp936ToUtf8(point.name)});
      // Lines of the points before this one are already in text; dropping them keeps a caller from
      // writing half a file.
      moved.text.clear();
      return moved;
    }
    // The name goes out in its own bytes, while the message above needs it in UTF-8.
    moved.text += point.name + "," + CodeField(point) + "," + FormatFixed(grid.east, 3) + "," +
                  FormatFixed(grid.north, 3) + "," +
                  (grid.height ? FormatFixed(*grid.height, 3) : "") + "\r\n";
  }
  moved.points = set.points.size();
  moved.ok = true;
  return moved;
}

bool SystemChange::Start(const CoordinateSystem& from, const CoordinateSystem& to,
                         std::string* error) {
  for (const CoordinateSystem& system : {from, to}) {
    if (system.IsLocal()) {
      *error = Speak({"a change of system needs both systems (--from EPSG:A --to EPSG:B)",
                      "换带需要两个坐标系 (--from EPSG:A --to EPSG:B)"});
      return false;
    }
    if (!GridReferenceOf(system, error)) return false;
  }
  return pipeline_.StartBetween("EPSG:" + std::to_string(from.epsg), "EPSG:" + std::to_string(to.epsg),
                                error);
}

bool SystemChange::Move(GridPoint* point) const {
  // The pipeline wants three coordinates. The height goes in as 0 and what comes out is ignored,
  // so the point's own height, or its lack of one, survives.
  Xyz xyz{point->east, point->north, 0};
  if (!pipeline_.Forward(&xyz)) return false;
  point->east = xyz[0], point->north = xyz[1];
  return true;
}

}  // namespace pqv
