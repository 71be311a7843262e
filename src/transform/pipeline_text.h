// The transformation as a PROJ pipeline, for PROJ's own tools (cct reads
// "east north height" lines and writes the target's).
#pragma once

#include <string>

#include "transform/transformation.h"

namespace pqv {

// "+proj=pipeline +step +proj=affine ..." for the plane models;
// "+proj=pipeline +step +inv +proj=tmerc ... +step +proj=cart ... +step
// +proj=helmert ... +step +inv +proj=cart ... +step +proj=tmerc ..." for the
// seven parameters. False with *error when a system of those is unknown.
bool ProjPipelineText(const Transformation& t, std::string* pipeline, std::string* error);

}  // namespace pqv
