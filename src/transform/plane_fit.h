// Least squares fits of the plane models and of the heights, on coordinates
// reduced to their centroid, so that seven-digit grid values lose nothing.
#pragma once

#include <string>
#include <vector>

#include "transform/transformation.h"

namespace pqv {

struct PlanePair {
  double e = 0, n = 0;    // source
  double te = 0, tn = 0;  // target
};

struct HeightPair {
  double e = 0, n = 0;  // source
  double dh = 0;        // target height less source height
};

// Fills the shifts and the matrix of t for t.model (kSimilarity4 or kAffine6).
// "" when fitted, else why not (too few points, all in one place or on one line).
std::string FitPlane(const std::vector<PlanePair>& pairs, Transformation* t);

// Fills the height parameters of t for t.height. "" or why not.
std::string FitHeights(const std::vector<HeightPair>& pairs, Transformation* t);

// The number of common points a model needs.
size_t PointsNeeded(PlaneModel model);
size_t PointsNeeded(HeightModel height);

// The root mean square distance of the points from their best line (in the
// plane, or in space for three coordinates a row): what tells points on one
// line. Rows are already reduced to their centroid.
double DistanceFromBestLine(const std::vector<std::vector<double>>& reduced);

}  // namespace pqv
