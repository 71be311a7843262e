// The coordinate systems PROJ's database knows, for the user to choose from
// by name (for instance "CGCS2000 / 3-degree Gauss-Kruger CM 114E").
#pragma once

#include <string>
#include <vector>

namespace pqv {

struct KnownCoordinateSystem {
  int epsg = 0;
  std::string name;       // UTF-8, as PROJ names it
  std::string area;       // where it is meant to be used
  bool geographic = false;  // longitude and latitude, no grid
};

// EPSG's projected and two-dimensional geographic systems that are not
// deprecated, by code; read once, on the first call. Empty when PROJ's
// database cannot be found.
const std::vector<KnownCoordinateSystem>& KnownCoordinateSystems();

// The one with that code, or null.
const KnownCoordinateSystem* FindKnownCoordinateSystem(int epsg);

}  // namespace pqv
