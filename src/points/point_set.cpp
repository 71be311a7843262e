/*
 * Turns a point's role and code field into text: an unknown role gives an empty name, and a code
 * without words gets no trailing space.
 */
#include "points/point_set.h"

namespace pqv {

std::string_view PointRoleName(PointRole role) {
  switch (role) {
    case PointRole::kControl:
      return "control";
    case PointRole::kStation:
      return "station";
    case PointRole::kMeasured:
      return "measured";
    case PointRole::kUnknown:
      break;
  }
  return "";
}

std::string CodeField(const Point& point) {
  std::string field(point.code.view());
  if (!point.code_words.empty()) {
    field += ' ';
    field += point.code_words.view();
  }
  return field;
}

}  // namespace pqv
