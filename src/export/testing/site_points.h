// A few made-up points for the tests of the exports and imports.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "points/point_set.h"

namespace pqv::test {

// Made-up points near the central meridian of EPSG:4547 (CGCS2000 / 3-degree
// Gauss-Kruger CM 114E): Chinese names and codes, a point without height, a
// quote in a name, no code at all.
inline std::vector<Point> SitePoints() {
  auto point = [](std::string name, std::string code, double east, double north,
                  std::optional<double> height, PointRole role, size_t line) {
    Point p;
    p.name = std::move(name);
    p.code = std::move(code);
    p.east = east;
    p.north = north;
    p.height = height;
    p.role = role;
    p.line = static_cast<uint32_t>(line);
    return p;
  };
  return {
      point("K1", "\xb5\xbc\xcf\xdf\xb5\xe3", 500000.000, 3500000.000, 10.0,  // 导线点
            PointRole::kControl, 1),
      point("\xb5\xe3" "7", "10kV\xb5\xe7\xb8\xcb", 512345.678, 3498765.432, 20.5,  // 点7, 10kV电杆
            PointRole::kMeasured, 2),
      point("Q\"3", "", 499876.543, 3500123.457, std::nullopt, PointRole::kUnknown, 3),
  };
}

// The same points as ORTIQ coordinate lines.
inline const std::string kSiteLines =
    "K1,\xb5\xbc\xcf\xdf\xb5\xe3,500000.000,3500000.000,10.000\r\n"
    "\xb5\xe3" "7,10kV\xb5\xe7\xb8\xcb,512345.678,3498765.432,20.500\r\n"
    "Q\"3,,499876.543,3500123.457,\r\n";

}  // namespace pqv::test
