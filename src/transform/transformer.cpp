/*
 * Carries points between the two systems in either direction. Start keeps a copy of the parameters
 * and, for the seven-parameter model only, readies one PROJ pipeline for each grid; it must
 * succeed before points are run. Those points then go from grid to geocentric, through the Helmert
 * step, and back to the other grid, while the plane models use the matrix directly.
 */
#include "transform/transformer.h"

#include <functional>

#include "core/language_text.h"
#include "transform/helmert.h"

namespace pqv {
namespace {

bool StartGrid(const CoordinateSystem& system, const Text& which, ProjPipeline* pipeline,
               std::string* error) {
  if (system.IsLocal()) {
    *error = Speak({"seven parameters need the coordinate system of %1 (EPSG:N), for the geocentric coordinates",
                    "七参数需要%1的坐标系 (EPSG:N)，以求地心坐标"},
                   {Speak(which)});
    return false;
  }
  GridDefinition grid;
  // DefineGrid has to fill grid before the steps are built from it; the && keeps that order and
  // stops at the first failure.
  return DefineGrid(system, &grid, error) &&
         pipeline->Start("+proj=pipeline " + GridToGeocentricSteps(grid), error);
}

// The coordinates are the source's in both directions. With h0 = 1.5, he = 0.0002 and hn = 0, a
// point 100 m east of e0 changes by 1.52 m.
double HeightChange(const Transformation& t, double source_east, double source_north) {
  switch (t.height) {
    case HeightModel::kNone: return 0;
    case HeightModel::kShift: return t.h0;
    case HeightModel::kPlane: return t.h0 + t.he * (source_east - t.e0) + t.hn * (source_north - t.n0);
  }
  return 0;
}

// From one grid to the other through their geocentric coordinates.
bool ThroughGeocentric(const ProjPipeline& from, const ProjPipeline& to,
                       const std::function<Xyz(const Xyz&)>& helmert, GridPoint* point) {
  // The work is done on a copy, so a step that fails leaves the point unchanged.
  Xyz xyz{point->east, point->north, point->height.value_or(0)};
  if (!from.Forward(&xyz)) return false;
  xyz = helmert(xyz);
  // Both pipelines run from grid to geocentric, hence the inverse on the way out.
  if (!to.Inverse(&xyz)) return false;
  point->east = xyz[0], point->north = xyz[1];
  if (point->height) point->height = xyz[2];
  return true;
}

}  // namespace

bool StartGrids(const Transformation& t, ProjPipeline* source, ProjPipeline* target,
                std::string* error) {
  return StartGrid(t.source, {"the source", "源"}, source, error) &&
         StartGrid(t.target, {"the target", "目标"}, target, error);
}

bool Transformer::Start(const Transformation& t, std::string* error) {
  t_ = t;
  return t.model != PlaneModel::kHelmert7 || StartGrids(t, &source_, &target_, error);
}

bool Transformer::Forward(GridPoint* point) const {
  if (t_.model == PlaneModel::kHelmert7) {
    return ThroughGeocentric(source_, target_, [this](const Xyz& xyz) { return HelmertForward(t_, xyz); }, point);
  }
  // Both values are saved because east is overwritten before north and the height change are
  // computed from them.
  const double e = point->east, n = point->north;
  point->east = t_.te + t_.a11 * e + t_.a12 * n;
  point->north = t_.tn + t_.a21 * e + t_.a22 * n;
  if (point->height) *point->height += HeightChange(t_, e, n);
  return true;
}

bool Transformer::Inverse(GridPoint* point) const {
  if (t_.model == PlaneModel::kHelmert7) {
    return ThroughGeocentric(target_, source_, [this](const Xyz& xyz) { return HelmertInverse(t_, xyz); }, point);
  }
  const double determinant = t_.a11 * t_.a22 - t_.a12 * t_.a21;
  // A zero determinant means the matrix squeezes the plane onto a line or a point, which cannot be
  // undone.
  if (determinant == 0) return false;
  const double de = point->east - t_.te, dn = point->north - t_.tn;
  const double e = (t_.a22 * de - t_.a12 * dn) / determinant;
  const double n = (-t_.a21 * de + t_.a11 * dn) / determinant;
  point->east = e, point->north = n;
  if (point->height) *point->height -= HeightChange(t_, e, n);
  return true;
}

}  // namespace pqv
