// A PROJ pipeline run on coordinates, forward or inverse, in a PROJ context
// of its own (so that the window and a command line may run several).
#pragma once

#include <string>

#include "transform/helmert.h"

typedef struct pj_ctx PJ_CONTEXT;
typedef struct PJconsts PJ;

namespace pqv {

class ProjPipeline {
 public:
  ProjPipeline();
  ~ProjPipeline();
  ProjPipeline(const ProjPipeline&) = delete;
  ProjPipeline& operator=(const ProjPipeline&) = delete;

  // PROJ's definition of the pipeline (or of a coordinate operation between
  // two systems, east and north first). False with *error when PROJ refuses it.
  bool Start(const std::string& definition, std::string* error);
  bool StartBetween(const std::string& from, const std::string& to, std::string* error);

  // False when PROJ cannot take the point there (outside the projection).
  bool Forward(Xyz* point) const;
  bool Inverse(Xyz* point) const;

 private:
  bool Run(int direction, Xyz* point) const;

  PJ_CONTEXT* context_ = nullptr;
  PJ* pipeline_ = nullptr;
};

}  // namespace pqv
