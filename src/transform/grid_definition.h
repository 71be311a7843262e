// A projected coordinate system as PROJ steps: its projection, and its
// ellipsoid for the step to geocentric coordinates. Its datum shift (towgs84,
// grids) is left out: a fitted transformation takes the place of that.
#pragma once

#include <string>

#include "export/coordinate_system.h"

namespace pqv {

struct GridDefinition {
  std::string projection;  // "+proj=tmerc +lat_0=0 +lon_0=114 ... +units=m"
  std::string ellipsoid;   // "+ellps=GRS80"
};

// False with *error, as the exports say it, when PROJ does not know the
// system or it is geographic, not a grid.
bool DefineGrid(const CoordinateSystem& system, GridDefinition* grid, std::string* error);

// "+step +inv PROJECTION +step +proj=cart ELLIPSOID": grid east, north and
// height to geocentric X Y Z (and back, run inversely).
std::string GridToGeocentricSteps(const GridDefinition& grid);
std::string GeocentricToGridSteps(const GridDefinition& grid);

}  // namespace pqv
