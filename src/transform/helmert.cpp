/*
 * Fits and applies a seven-parameter transformation between geocentric coordinates. FitHelmert
 * solves for scale and rotation about the centroids, then gets the shift from them; Matrix
 * rebuilds the scaled rotation from the stored parameters for the fit and for both directions, so
 * all three share one convention.
 */
#include "transform/helmert.h"

#include <Eigen/Dense>
#include <cmath>
#include <numbers>

#include "core/language_text.h"
#include "transform/plane_fit.h"

namespace pqv {
namespace {

constexpr double kArcSecond = std::numbers::pi / (180.0 * 3600.0);

// (1 + s) R in the position vector convention.
Eigen::Matrix3d Matrix(const Transformation& t) {
  // The other convention turns the opposite way, so its three angles change sign.
  const double sign = t.convention == HelmertConvention::kPositionVector ? 1 : -1;
  const double rx = sign * t.rx * kArcSecond, ry = sign * t.ry * kArcSecond,
               rz = sign * t.rz * kArcSecond;
  Eigen::Matrix3d r;
  // The small-angle form, linear in the angles and not exactly orthogonal.
  r << 1, -rz, ry, rz, 1, -rx, -ry, rx, 1;
  return (1 + t.scale_ppm * 1e-6) * r;
}

Eigen::Vector3d Of(const Xyz& p) { return {p[0], p[1], p[2]}; }
Xyz Of(const Eigen::Vector3d& v) { return {v(0), v(1), v(2)}; }

}  // namespace

std::string FitHelmert(const std::vector<XyzPair>& pairs, Transformation* t) {
  if (pairs.size() < PointsNeeded(PlaneModel::kHelmert7)) {
    return Speak({"seven parameters need at least 3 common points, there are %1",
                  "七参数需要至少 3 个共同点，只有 %1 个"},
                 {std::to_string(pairs.size())});
  }
  // Subtracting the centroids removes the shift from the equations and leaves numbers of the
  // site's size instead of millions of metres.
  Eigen::Vector3d cs = Eigen::Vector3d::Zero(), ct = Eigen::Vector3d::Zero();
  for (const XyzPair& p : pairs) cs += Of(p.source), ct += Of(p.target);
  cs /= static_cast<double>(pairs.size());
  ct /= static_cast<double>(pairs.size());
  std::vector<std::vector<double>> reduced;
  for (const XyzPair& p : pairs) {
    const Eigen::Vector3d d = Of(p.source) - cs;
    reduced.push_back({d(0), d(1), d(2)});
  }
  // A turn about that line would move none of the points, so the rotation would be undetermined.
  if (DistanceFromBestLine(reduced) < 0.001) {
    return Speak({"the common points lie on one line: seven parameters cannot be fitted",
                  "共同点都在一条直线上，七参数无法定出"});
  }

  // d' = a d + b x d, with a = 1 + s and b = (1 + s) w.
  const Eigen::Index n = static_cast<Eigen::Index>(pairs.size());
  Eigen::MatrixXd a(3 * n, 4);
  Eigen::VectorXd y(3 * n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const XyzPair& p = pairs[static_cast<size_t>(i)];
    const Eigen::Vector3d d = Of(p.source) - cs, e = Of(p.target) - ct;
    // One row for each axis, with unknowns a, b1, b2, b3; the X row reads a * d0 + b2 * d2 - b3 *
    // d1.
    a.row(3 * i) << d(0), 0, d(2), -d(1);
    a.row(3 * i + 1) << d(1), -d(2), 0, d(0);
    a.row(3 * i + 2) << d(2), d(1), -d(0), 0;
    y.segment<3>(3 * i) = e;
  }
  const Eigen::Vector4d x = a.colPivHouseholderQr().solve(y);
  const double sign = t->convention == HelmertConvention::kPositionVector ? 1 : -1;
  t->scale_ppm = (x(0) - 1) * 1e6;
  // x(1) to x(3) hold the angles times the scale, hence the division by x(0).
  t->rx = sign * x(1) / x(0) / kArcSecond;
  t->ry = sign * x(2) / x(0) / kArcSecond;
  t->rz = sign * x(3) / x(0) / kArcSecond;
  // Comes last, as Matrix reads the scale and angles just stored.
  const Eigen::Vector3d shift = ct - Matrix(*t) * cs;
  t->tx = shift(0), t->ty = shift(1), t->tz = shift(2);
  return "";
}

Xyz HelmertForward(const Transformation& t, const Xyz& source) {
  return Of(Eigen::Vector3d(t.tx, t.ty, t.tz) + Matrix(t) * Of(source));
}

Xyz HelmertInverse(const Transformation& t, const Xyz& target) {
  // Solves with the matrix itself; its transpose would not undo the small-angle form exactly.
  return Of(Eigen::Vector3d(Matrix(t).partialPivLu().solve(Of(target) - Eigen::Vector3d(t.tx, t.ty, t.tz))));
}

}  // namespace pqv
