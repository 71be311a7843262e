// A transformation from the points of one system (the source: what the
// instrument measured in) to another (the target: the job's own system), as
// a fit finds it and its parameter file keeps it.
#pragma once

#include "export/coordinate_system.h"

namespace pqv {

enum class PlaneModel {
  kSimilarity4,  // E' = tE + m(E cos a - N sin a), N' = tN + m(E sin a + N cos a)
  kAffine6,      // E' = tE + a11 E + a12 N, N' = tN + a21 E + a22 N
  kHelmert7,     // X' = T + (1 + s) R X on geocentric coordinates
};

enum class HeightModel {
  kNone,   // heights carried over as they are
  kShift,  // H' = H + h0
  kPlane,  // H' = H + h0 + hE (E - E0) + hN (N - N0), E0 N0 the source's centroid
};

// The sign of the rotations of the seven parameters. Position vector (EPSG
// 9606): R = [[1, -rz, ry], [rz, 1, -rx], [-ry, rx, 1]]; coordinate frame (EPSG
// 9607): its transpose, the same rotations with the other sign.
enum class HelmertConvention { kPositionVector, kCoordinateFrame };

struct Transformation {
  PlaneModel model = PlaneModel::kSimilarity4;
  HeightModel height = HeightModel::kNone;
  HelmertConvention convention = HelmertConvention::kPositionVector;
  CoordinateSystem source, target;  // needed for seven parameters, else as given

  // The plane models, on grid coordinates in metres: E' = tE + a11 E + a12 N,
  // N' = tN + a21 E + a22 N (a similarity has a22 = a11, a21 = -a12).
  double te = 0, tn = 0;
  double a11 = 1, a12 = 0, a21 = 0, a22 = 1;
  // Heights of a plane model, about the source point (e0, n0).
  double h0 = 0, he = 0, hn = 0;
  double e0 = 0, n0 = 0;

  // Seven parameters: shifts in metres, rotations in arc seconds (in the
  // convention above), scale in parts per million.
  double tx = 0, ty = 0, tz = 0;
  double rx = 0, ry = 0, rz = 0;
  double scale_ppm = 0;
};

// The similarity's scale m and its rotation a in radians, counter-clockwise
// from east towards north, read off the matrix.
double SimilarityScale(const Transformation& t);
double SimilarityRotation(const Transformation& t);

}  // namespace pqv
