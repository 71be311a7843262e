/*
 * Fits a transformation to pairs of points and tells how well each pair agrees with it.
 * FitTransformation picks the points not left out and hands them to FitSeven or
 * FitPlaneAndHeights, by the model. ComputeResiduals then runs the common points, left-out ones
 * included, through a Transformer, while SumUpResiduals and MarkSuspects work from the used ones
 * alone. The fitting helpers return a message that is empty on success, and the first one that is
 * not ends the fit.
 */
#include "transform/fit.h"

#include <algorithm>
#include <cmath>

#include "core/language_text.h"
#include "core/utf8_text.h"
#include "transform/helmert.h"
#include "transform/plane_fit.h"
#include "transform/transformer.h"

namespace pqv {
namespace {

// Residuals under a millimetre, the lines' last decimal, are never suspect.
constexpr double kResidualFloor = 0.001;

bool LeftOut(const FitOptions& options, const std::string& name) {
  return std::find(options.without.begin(), options.without.end(), name) != options.without.end();
}

// ok keeps its default of false, so the message is all the caller gets.
FitResult Refused(std::string message) {
  FitResult result;
  result.message = std::move(message);
  return result;
}

// The seven parameters' heights: every used point has one on both sides, or
// none does and all are taken on the ellipsoid.
std::string CheckHeights(const std::vector<const CommonPoint*>& used) {
  size_t with = 0;
  const CommonPoint* without = nullptr;
  for (const CommonPoint* p : used) {
    if (p->source.height && p->target.height) {
      ++with;
    } else if (!without) {
      without = p;
    }
  }
  if (with == 0 || with == used.size()) return "";
  // If the source has its height, the target must lack one; a point with neither is reported for
  // the source.
  const bool in_target = without->source.height.has_value();
  return Speak({"seven parameters use the heights of all common points or of none: point %1 has no height in %2",
                "七参数要么用所有共同点的高程，要么都不用：点 %1 在%2中没有高程"},
               {Cp936ToUtf8(without->name),
                Speak(in_target ? Text{"the target", "目标文件"} : Text{"the source", "源文件"})});
}

// Heights are checked before PROJ is started. Each pair is then turned in place from grid to
// geocentric coordinates, each side through its own system's pipeline, as FitHelmert works on X Y
// Z.
std::string FitSeven(const std::vector<const CommonPoint*>& used, Transformation* t) {
  std::string error = CheckHeights(used);
  if (!error.empty()) return error;
  ProjPipeline source, target;
  if (!StartGrids(*t, &source, &target, &error)) return error;
  std::vector<XyzPair> pairs;
  for (const CommonPoint* p : used) {
    XyzPair pair{{p->source.east, p->source.north, p->source.height.value_or(0)},
                 {p->target.east, p->target.north, p->target.height.value_or(0)}};
    if (!source.Forward(&pair.source) || !target.Forward(&pair.target)) {
      return Speak({"PROJ cannot give the geocentric coordinates of point %1", "PROJ 无法求点 %1 的地心坐标"},
                   {Cp936ToUtf8(p->name)});
    }
    pairs.push_back(pair);
  }
  return FitHelmert(pairs, t);
}

// The plane uses all points given, the heights only those with one on both sides. What is fitted
// for heights is the difference, target less source, at the source's place. A plane that fails
// hides any height error.
std::string FitPlaneAndHeights(const std::vector<const CommonPoint*>& used, Transformation* t) {
  std::vector<PlanePair> plane;
  std::vector<HeightPair> heights;
  for (const CommonPoint* p : used) {
    plane.push_back({p->source.east, p->source.north, p->target.east, p->target.north});
    if (p->source.height && p->target.height) {
      heights.push_back({p->source.east, p->source.north, *p->target.height - *p->source.height});
    }
  }
  std::string error = FitPlane(plane, t);
  return error.empty() ? FitHeights(heights, t) : error;
}

// Marks the used values that stand out: over the tolerance, or three times
// the RMS of the others.
void MarkSuspects(const std::vector<double>& values, const std::vector<size_t>& at,
                  const std::optional<double>& tolerance, std::vector<Residual>* residuals) {
  // One sum serves all: taking a value's own square off it gives the others' sum. With 2, 2, 2 and
  // 60 mm the others of the last have an RMS of 2 mm, and 60 > 6 marks it; for a 2 mm value they
  // have about 35 mm, so it stays unmarked.
  double sum = 0;
  for (double v : values) sum += v * v;
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = std::abs(values[i]);
    bool suspect = false;
    if (tolerance) {
      suspect = v > *tolerance;
    } else if (values.size() > 1) {
      // Rounding can bring the difference just below zero, and the root would then be NaN.
      const double others = std::sqrt(std::max(0.0, sum - v * v) / static_cast<double>(values.size() - 1));
      suspect = v > kResidualFloor && v > 3 * others;
    }
    if (suspect) (*residuals)[at[i]].marked = true;
  }
}

}  // namespace

// Starts from zero each time, so it can run again after used flags change. Without used points
// rms_plane is 0; without used heights rms_height stays empty. Plane residuals of 3 and 4 mm give
// sqrt(25 / 2), about 3.5 mm.
void SumUpResiduals(FitResult* result) {
  double planes = 0, heights = 0;
  size_t with_height = 0;
  result->used = 0;
  result->rms_height.reset();
  for (const Residual& r : result->residuals) {
    if (!r.used) continue;
    ++result->used;
    planes += r.plane * r.plane;
    if (r.dh) heights += *r.dh * *r.dh, ++with_height;
  }
  result->rms_plane = result->used ? std::sqrt(planes / static_cast<double>(result->used)) : 0;
  if (with_height) result->rms_height = std::sqrt(heights / static_cast<double>(with_height));
}

bool ComputeResiduals(const Transformation& t, const std::vector<CommonPoint>& common,
                      const FitOptions& options, FitResult* result, std::string* error) {
  Transformer transformer;
  if (!transformer.Start(t, error)) return false;
  const bool heights = t.model == PlaneModel::kHelmert7 || t.height != HeightModel::kNone;
  result->residuals.clear();
  std::vector<double> planes, dhs;
  // Positions in result->residuals of the values beside them: with the second of three points left
  // out, plane_at is {0, 2}.
  std::vector<size_t> plane_at, dh_at;
  for (const CommonPoint& p : common) {
    GridPoint point{p.source.east, p.source.north, p.source.height};
    if (!transformer.Forward(&point)) {
      *error = Speak({"PROJ cannot transform point %1", "PROJ 无法转换点 %1"}, {Cp936ToUtf8(p.name)});
      return false;
    }
    Residual r;
    r.name = p.name;
    r.de = p.target.east - point.east;
    r.dn = p.target.north - point.north;
    r.plane = std::hypot(r.de, r.dn);
    if (heights && point.height && p.target.height) r.dh = *p.target.height - *point.height;
    r.used = !LeftOut(options, p.name);
    if (r.used) {
      planes.push_back(r.plane);
      plane_at.push_back(result->residuals.size());
      if (r.dh) {
        dhs.push_back(*r.dh);
        dh_at.push_back(result->residuals.size());
      }
    }
    result->residuals.push_back(r);
  }
  SumUpResiduals(result);
  // Plane and height are judged apart, and either can mark a point. This has to wait for the
  // loop's end, as each value is weighed against all the others.
  MarkSuspects(planes, plane_at, options.tolerance, &result->residuals);
  MarkSuspects(dhs, dh_at, options.tolerance, &result->residuals);
  return true;
}

FitResult FitTransformation(const std::vector<CommonPoint>& common, const FitOptions& options) {
  // An unknown name is refused, or a mistyped one would leave the bad point in the fit unnoticed.
  for (const std::string& name : options.without) {
    const bool known = std::any_of(common.begin(), common.end(),
                                   [&](const CommonPoint& p) { return p.name == name; });
    if (!known) {
      return Refused(Speak({"%1 is no common point: it cannot be left out of the fit",
                            "点 %1 不是共同点，无法从拟合中去掉"},
                           {Cp936ToUtf8(name)}));
    }
  }
  // Pointers into common, which stays unchanged during the call.
  std::vector<const CommonPoint*> used;
  for (const CommonPoint& p : common) {
    if (!LeftOut(options, p.name)) used.push_back(&p);
  }
  Transformation t;
  t.model = options.model;
  // The seven parameters carry heights themselves, so a height model asked for with them is
  // dropped.
  t.height = options.model == PlaneModel::kHelmert7 ? HeightModel::kNone : options.height;
  t.convention = options.convention;
  t.source = options.source;
  t.target = options.target;
  std::string error =
      t.model == PlaneModel::kHelmert7 ? FitSeven(used, &t) : FitPlaneAndHeights(used, &t);
  if (!error.empty()) return Refused(error);
  FitResult result;
  result.transformation = t;
  if (!ComputeResiduals(t, common, options, &result, &error)) return Refused(error);
  result.ok = true;
  return result;
}

}  // namespace pqv
