/*
 * Writes a transformation as a PROJ pipeline. The plane models become one affine step on grid
 * coordinates, while seven parameters go from the source grid to geocentric coordinates, through
 * helmert, and down to the target grid.
 */
#include "transform/pipeline_text.h"

#include "transform/grid_definition.h"
#include "transform/parameter_file.h"
#include "transform/parameter_text.h"

namespace pqv {
namespace {

std::string Parameter(const char* key, double value) { return std::string(" +") + key + "=" + ExactText(value); }

// H' = H + h0 + he (E - e0) + hn (N - n0) = zoff + s31 E + s32 N + H
std::string HeightParameters(const Transformation& t) {
  if (t.height == HeightModel::kNone) return "";
  if (t.height == HeightModel::kShift) return Parameter("zoff", t.h0);
  // PROJ's affine has no origin of its own, so it is folded into the offset. With h0 = 1, he =
  // 0.0001, e0 = 500000 and hn = 0, zoff is -49, and at E = 500000 the slope adds 50 to give 1
  // again.
  return Parameter("zoff", t.h0 - t.he * t.e0 - t.hn * t.n0) + Parameter("s31", t.he) +
         Parameter("s32", t.hn);
}

}  // namespace

bool ProjPipelineText(const Transformation& t, std::string* pipeline, std::string* error) {
  if (t.model != PlaneModel::kHelmert7) {
    *pipeline = "+proj=pipeline +step +proj=affine" + Parameter("xoff", t.te) + Parameter("yoff", t.tn) +
                Parameter("s11", t.a11) + Parameter("s12", t.a12) + Parameter("s21", t.a21) +
                Parameter("s22", t.a22) + HeightParameters(t);
    return true;
  }
  GridDefinition source, target;
  // On failure DefineGrid has the error to tell, and *pipeline is not touched.
  if (!DefineGrid(t.source, &source, error) || !DefineGrid(t.target, &target, error)) return false;
  *pipeline = "+proj=pipeline " + GridToGeocentricSteps(source) + " +step +proj=helmert" +
              Parameter("x", t.tx) + Parameter("y", t.ty) + Parameter("z", t.tz) +
              Parameter("rx", t.rx) + Parameter("ry", t.ry) + Parameter("rz", t.rz) +
              Parameter("s", t.scale_ppm) + " +convention=" + std::string(ConventionName(t.convention)) +
              " " + GeocentricToGridSteps(target);
  return true;
}

}  // namespace pqv
