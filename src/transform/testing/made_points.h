// Common points made from a transformation chosen by the test: source points
// spread over a site of a few hundred metres on a Gauss-Krüger grid, their
// targets computed with it, with a small noise where asked.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "transform/common_points.h"
#include "transform/transformer.h"

namespace pqv::testing {

// Nine source points around (east, north) with heights near 40 m.
inline std::vector<Point> SitePoints(double east = 512345.678, double north = 3378901.234) {
  // Offsets of a site as a surveyor would place control: corners, sides, middle.
  const double offsets[][3] = {{0, 0, 40.1},      {412.5, 35.2, 42.7},  {398.1, 455.9, 38.4},
                               {-20.3, 430.6, 41.9}, {205.4, 212.8, 39.5}, {150.0, -80.4, 40.8},
                               {510.7, 260.1, 43.3}, {-95.2, 210.0, 37.6}, {260.9, 520.3, 44.0}};
  std::vector<Point> points;
  for (size_t i = 0; i < std::size(offsets); ++i) {
    Point p;
    p.name = "K" + std::to_string(i + 1);
    p.code = "KZD";
    p.east = east + offsets[i][0];
    p.north = north + offsets[i][1];
    p.height = offsets[i][2];
    p.line = static_cast<uint32_t>(i + 1);
    points.push_back(p);
  }
  return points;
}

// The millimetre noise of point i (deterministic, within ±2 mm).
inline double Noise(size_t i, int axis) {
  return 0.002 * std::sin(static_cast<double>(i * 7 + static_cast<size_t>(axis) * 3 + 1));
}

// The common points of source moved by move, noisy when noise is set.
inline std::vector<CommonPoint> MadeCommonPoints(const std::vector<Point>& source,
                                                 const std::function<void(GridPoint*)>& move,
                                                 bool noise = false) {
  std::vector<CommonPoint> common;
  for (size_t i = 0; i < source.size(); ++i) {
    GridPoint moved{source[i].east, source[i].north, source[i].height};
    move(&moved);
    Point target = source[i];
    target.east = moved.east + (noise ? Noise(i, 0) : 0);
    target.north = moved.north + (noise ? Noise(i, 1) : 0);
    if (moved.height) target.height = *moved.height + (noise ? Noise(i, 2) : 0);
    common.push_back({source[i].name, source[i], target});
  }
  return common;
}

}  // namespace pqv::testing
