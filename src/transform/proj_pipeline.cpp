/*
 * Owns a PROJ context and at most one operation in it. Start or StartBetween replaces the
 * operation, and one of them must have succeeded before Forward or Inverse is called. Both
 * directions share Run, which changes the point in place and reports a PROJ failure as false.
 */
#include "transform/proj_pipeline.h"

#include <proj.h>

#include <cmath>

#include "core/language_text.h"
#include "core/program_folder.h"
#include "export/gdal_runtime.h"

namespace pqv {
namespace {

// PROJ may return null here, from which a std::string must not be built.
std::string LastProjError(PJ_CONTEXT* context) {
  const char* text = proj_context_errno_string(context, proj_context_errno(context));
  return text ? text : "";
}

}  // namespace

ProjPipeline::ProjPipeline() {
  context_ = proj_context_create();
  // proj.db shipped beside the program, as the exports find it.
  const ShippedGdalData shipped = FindShippedGdalData(ProgramFolder());
  if (!shipped.proj.empty()) {
    const char* paths[] = {shipped.proj.c_str()};
    proj_context_set_search_paths(context_, 1, paths);
  }
}

// The pipeline was created in the context, so it goes first.
ProjPipeline::~ProjPipeline() {
  if (pipeline_) proj_destroy(pipeline_);
  proj_context_destroy(context_);
}

// The result overwrites the destroyed pointer even when it is null, so after a refusal the
// destructor has nothing to free twice.
bool ProjPipeline::Start(const std::string& definition, std::string* error) {
  if (pipeline_) proj_destroy(pipeline_);
  pipeline_ = proj_create(context_, definition.c_str());
  if (!pipeline_) {
    *error = Speak({"PROJ does not take %1: %2", "PROJ 不接受 %1: %2"}, {definition, LastProjError(context_)});
  }
  return pipeline_ != nullptr;
}

bool ProjPipeline::StartBetween(const std::string& from, const std::string& to, std::string* error) {
  if (pipeline_) proj_destroy(pipeline_);
  // The pointer is assigned again only if an operation is found; left as it was, the destructor
  // would destroy the old pipeline a second time.
  pipeline_ = nullptr;
  // Between two datums that PROJ knows no transformation of, its ballpark
  // one keeps latitude and longitude and moves the points by tens of metres.
  PJ* source = proj_create(context_, from.c_str());
  PJ* target = proj_create(context_, to.c_str());
  const char* const options[] = {"ALLOW_BALLPARK=NO", nullptr};
  PJ* operation = source && target ? proj_create_crs_to_crs_from_pj(context_, source, target, nullptr, options)
                                   : nullptr;
  if (operation) {
    // Normalising returns a new object, so the operation it was made from still has to be
    // destroyed.
    pipeline_ = proj_normalize_for_visualization(context_, operation);
    proj_destroy(operation);
  }
  // The two systems are needed only to create the operation. Either may be null when its text was
  // not understood.
  for (PJ* system : {source, target}) {
    if (system) proj_destroy(system);
  }
  if (!pipeline_) {
    *error = Speak({"PROJ knows no transformation from %1 to %2 (between two datums it would only guess, metres "
                    "off): fit one on common points instead (transform fit)",
                    "PROJ 不知道从 %1 到 %2 的转换 (两个基准之间它只能估算, 差数米): 请由共同点求转换参数 "
                    "(transform fit)"},
                   {from, to});
  }
  return pipeline_ != nullptr;
}

bool ProjPipeline::Forward(Xyz* point) const { return Run(PJ_FWD, point); }
bool ProjPipeline::Inverse(Xyz* point) const { return Run(PJ_INV, point); }

bool ProjPipeline::Run(int direction, Xyz* point) const {
  // No time: the pipelines hold no rates.
  PJ_COORD coord = proj_coord((*point)[0], (*point)[1], (*point)[2], HUGE_VAL);
  // The error number stays on the PROJ object, so without the reset one failed point would make
  // the following good ones look failed.
  proj_errno_reset(pipeline_);
  coord = proj_trans(pipeline_, static_cast<PJ_DIRECTION>(direction), coord);
  if (proj_errno(pipeline_) != 0) return false;
  // PROJ marks a coordinate it could not compute with an infinite value, which must not reach the
  // caller as a position.
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(coord.v[i])) return false;
    (*point)[static_cast<size_t>(i)] = coord.v[i];
  }
  return true;
}

}  // namespace pqv
