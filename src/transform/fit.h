// A transformation fitted on the common points, with every point's residual:
// what the target says less what the transformation makes of the source.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "transform/common_points.h"
#include "transform/transformation.h"

namespace pqv {

struct FitOptions {
  PlaneModel model = PlaneModel::kSimilarity4;
  HeightModel height = HeightModel::kNone;  // of the plane models
  HelmertConvention convention = HelmertConvention::kPositionVector;
  CoordinateSystem source, target;  // the seven parameters need both
  // A point whose residual is larger is marked; without one, a point more
  // than three times the RMS of the others (and over a millimetre) is.
  std::optional<double> tolerance;
  std::vector<std::string> without;  // names (code page 936) left out of the fit
};

struct Residual {
  std::string name;  // code page 936
  double de = 0, dn = 0;
  std::optional<double> dh;  // where the model gives heights and both points have one
  double plane = 0;          // the length of (de, dn)
  bool used = true;          // in the fit, or left out
  bool marked = false;       // suspect: see FitOptions::tolerance
};

struct FitResult {
  bool ok = false;
  std::string message;  // UTF-8: why there is no fit
  Transformation transformation;
  std::vector<Residual> residuals;  // one for each common point, in their order
  size_t used = 0;
  double rms_plane = 0;                 // of the points used
  std::optional<double> rms_height;
};

// used and the RMS of the residuals used.
void SumUpResiduals(FitResult* result);

FitResult FitTransformation(const std::vector<CommonPoint>& common, const FitOptions& options);

// The residuals of a transformation (fitted or read back) on common points,
// those named in without marked as not used, the suspect ones marked.
// False with *error when PROJ cannot take a point there.
bool ComputeResiduals(const Transformation& t, const std::vector<CommonPoint>& common,
                      const FitOptions& options, FitResult* result, std::string* error);

}  // namespace pqv
