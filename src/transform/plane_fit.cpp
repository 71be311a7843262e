/*
 * Fits the plane matrix with its shifts, and separately the height parameters, to matched points
 * by least squares. The model and height fields of the Transformation passed in choose the branch,
 * so they must be set beforehand. Both fits count the points, subtract the means and, where the
 * geometry matters, refuse points that leave a parameter undetermined before they solve. The
 * results are written into the same Transformation, and an empty string means success.
 */
#include "transform/plane_fit.h"

#include <Eigen/Dense>
#include <cmath>

#include "core/language_text.h"

namespace pqv {
namespace {

// Below this the points are taken as one place, or as one line: a fit on them
// would turn the noise of the measurements into its parameters.
constexpr double kSpreadFloor = 0.001;  // metres

// The QR factorisation works on a itself instead of on the normal equations, which would square
// its condition number. With more rows than columns the answer is the least squares one.
Eigen::VectorXd Solve(const Eigen::MatrixXd& a, const Eigen::VectorXd& b) {
  return a.colPivHouseholderQr().solve(b);
}

std::string TooFew(size_t needed, size_t given, const Text& what) {
  return Speak({"%1 need at least %2 common points, there are %3", "%1需要至少 %2 个共同点，只有 %3 个"},
               {Speak(what), std::to_string(needed), std::to_string(given)});
}

}  // namespace

// A point gives two equations, east and north: four unknowns need two points and six need three.
// Seven also need three, as two points in space give only six equations.
size_t PointsNeeded(PlaneModel model) {
  switch (model) {
    case PlaneModel::kSimilarity4: return 2;
    case PlaneModel::kAffine6:
    case PlaneModel::kHelmert7: return 3;
  }
  return 3;
}

// A point gives one equation here, so the constant needs one point and the plane, with its two
// slopes, three.
size_t PointsNeeded(HeightModel height) {
  switch (height) {
    case HeightModel::kNone: return 0;
    case HeightModel::kShift: return 1;
    case HeightModel::kPlane: return 3;
  }
  return 3;
}

// Each row must be as long as the first, whose size is used to read them all. For (-2,-1), (-2,1),
// (2,-1), (2,1) the scatter matrix is diag(16, 4), the part across the line is 4, and sqrt(4 / 4)
// gives 1.
double DistanceFromBestLine(const std::vector<std::vector<double>>& reduced) {
  if (reduced.empty()) return 0;
  const Eigen::Index dims = static_cast<Eigen::Index>(reduced.front().size());
  Eigen::MatrixXd scatter = Eigen::MatrixXd::Zero(dims, dims);
  for (const std::vector<double>& row : reduced) {
    Eigen::Map<const Eigen::VectorXd> v(row.data(), dims);
    scatter += v * v.transpose();
  }
  // Eigenvalues in increasing order: all but the largest lie across the best line.
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(scatter, Eigen::EigenvaluesOnly);
  const Eigen::VectorXd values = solver.eigenvalues();
  const double across = values.head(dims - 1).sum();
  // Rounding can leave a tiny negative sum for points exactly on a line. Its root would be NaN,
  // which compares false with the floor, so such points would pass the callers' test.
  return std::sqrt(std::max(0.0, across) / static_cast<double>(reduced.size()));
}

// The matrix and shifts are written only after the checks, so a refusal leaves t as it was.
std::string FitPlane(const std::vector<PlanePair>& pairs, Transformation* t) {
  const bool similarity = t->model == PlaneModel::kSimilarity4;
  const size_t needed = PointsNeeded(t->model);
  if (pairs.size() < needed) {
    return TooFew(needed, pairs.size(),
                  similarity ? Text{"four parameters", "四参数"} : Text{"six parameters", "六参数"});
  }
  double se = 0, sn = 0, te = 0, tn = 0;
  for (const PlanePair& p : pairs) {
    se += p.e, sn += p.n, te += p.te, tn += p.tn;
  }
  const double count = static_cast<double>(pairs.size());
  se /= count, sn /= count, te /= count, tn /= count;

  std::vector<std::vector<double>> reduced;
  double spread = 0;
  for (const PlanePair& p : pairs) {
    reduced.push_back({p.e - se, p.n - sn});
    spread += (p.e - se) * (p.e - se) + (p.n - sn) * (p.n - sn);
  }
  // This is the root mean square distance from the centroid: two points 1 mm apart lie 0.5 mm from
  // it each and are refused.
  if (std::sqrt(spread / count) < kSpreadFloor) {
    return Speak({"the common points are all at one place: no rotation and scale can be fitted",
                  "共同点都在同一个位置，无法定出旋转和比例"});
  }
  // The similarity skips this test because two points, which always share a line, are enough for
  // it.
  if (!similarity && DistanceFromBestLine(reduced) < kSpreadFloor) {
    return Speak({"the common points lie on one line: six parameters cannot be fitted",
                  "共同点都在一条直线上，六参数无法定出"});
  }

  const Eigen::Index n = static_cast<Eigen::Index>(pairs.size());
  if (similarity) {
    // dE' = a dE - b dN, dN' = b dE + a dN
    Eigen::MatrixXd a(2 * n, 2);
    Eigen::VectorXd b(2 * n);
    for (Eigen::Index i = 0; i < n; ++i) {
      const PlanePair& p = pairs[static_cast<size_t>(i)];
      const double de = p.e - se, dn = p.n - sn;
      // The unknowns are x = (a, b). A source offset (10, 0) with target offset (0, 10) gives 10a
      // = 0 and 10b = 10, so a = 0 and b = 1, a quarter turn from east to north.
      a.row(2 * i) << de, -dn;
      a.row(2 * i + 1) << dn, de;
      b(2 * i) = p.te - te;
      b(2 * i + 1) = p.tn - tn;
    }
    const Eigen::VectorXd x = Solve(a, b);
    t->a11 = x(0), t->a12 = -x(1), t->a21 = x(1), t->a22 = x(0);
  } else {
    Eigen::MatrixXd a(n, 2);
    Eigen::VectorXd be(n), bn(n);
    for (Eigen::Index i = 0; i < n; ++i) {
      const PlanePair& p = pairs[static_cast<size_t>(i)];
      a.row(i) << p.e - se, p.n - sn;
      be(i) = p.te - te;
      bn(i) = p.tn - tn;
    }
    // East and north share no unknown in the affine model, so the same matrix is solved once for
    // each.
    const Eigen::VectorXd xe = Solve(a, be), xn = Solve(a, bn);
    t->a11 = xe(0), t->a12 = xe(1), t->a21 = xn(0), t->a22 = xn(1);
  }
  // The shift carries the source centroid exactly onto the target centroid. With the identity
  // matrix, a source mean of 100 and a target mean of 150 give 50.
  t->te = te - (t->a11 * se + t->a12 * sn);
  t->tn = tn - (t->a21 * se + t->a22 * sn);
  return "";
}

// The parameters are zeroed first, so neither a refusal nor a model without heights keeps values
// from an earlier fit.
std::string FitHeights(const std::vector<HeightPair>& pairs, Transformation* t) {
  t->h0 = t->he = t->hn = t->e0 = t->n0 = 0;
  if (t->height == HeightModel::kNone) return "";
  const size_t needed = PointsNeeded(t->height);
  if (pairs.size() < needed) {
    return Speak({"%1 needs at least %2 common points with heights on both sides, there are %3",
                  "%1需要至少 %2 个两边都有高程的共同点，只有 %3 个"},
                 {Speak(t->height == HeightModel::kShift ? Text{"a height shift", "高程平移"}
                                                         : Text{"a height plane", "高程平面拟合"}),
                  std::to_string(needed), std::to_string(pairs.size())});
  }
  const double count = static_cast<double>(pairs.size());
  double se = 0, sn = 0, sh = 0;
  for (const HeightPair& p : pairs) se += p.e, sn += p.n, sh += p.dh;
  se /= count, sn /= count, sh /= count;
  if (t->height == HeightModel::kShift) {
    t->h0 = sh;
    return "";
  }
  std::vector<std::vector<double>> reduced;
  for (const HeightPair& p : pairs) reduced.push_back({p.e - se, p.n - sn});
  if (DistanceFromBestLine(reduced) < kSpreadFloor) {
    return Speak({"the common points with heights lie on one line: no height plane can be fitted",
                  "有高程的共同点都在一条直线上，高程平面无法定出"});
  }
  const Eigen::Index n = static_cast<Eigen::Index>(pairs.size());
  Eigen::MatrixXd a(n, 3);
  Eigen::VectorXd b(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const HeightPair& p = pairs[static_cast<size_t>(i)];
    a.row(i) << 1, p.e - se, p.n - sn;
    b(i) = p.dh - sh;
  }
  const Eigen::VectorXd x = Solve(a, b);
  // The slopes hold about the centroid the rows were reduced to, so e0 and n0 must be stored with
  // them. The mean taken off b is added back to the constant.
  t->h0 = sh + x(0), t->he = x(1), t->hn = x(2);
  t->e0 = se, t->n0 = sn;
  return "";
}

}  // namespace pqv
