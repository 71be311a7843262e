// A transformation made ready to run on points, forward (source to target)
// or inverse. The seven parameters go through PROJ for the grids' geocentric
// coordinates; the plane models are plain arithmetic.
#pragma once

#include <optional>
#include <string>

#include "transform/grid_definition.h"
#include "transform/proj_pipeline.h"
#include "transform/transformation.h"

namespace pqv {

struct GridPoint {
  double east = 0, north = 0;
  std::optional<double> height;
};

class Transformer {
 public:
  // False with *error when a system of the seven parameters is missing or
  // PROJ does not know it as a grid.
  bool Start(const Transformation& t, std::string* error);

  // The point in the other system; false when PROJ cannot take it there. A
  // point without a height stays without; the seven parameters take it at
  // height 0.
  bool Forward(GridPoint* point) const;
  bool Inverse(GridPoint* point) const;

 private:
  Transformation t_;
  ProjPipeline source_, target_;  // grid to geocentric, for seven parameters
};

// Where the transformation starts: the seven parameters need both systems.
bool StartGrids(const Transformation& t, ProjPipeline* source, ProjPipeline* target,
                std::string* error);

}  // namespace pqv
