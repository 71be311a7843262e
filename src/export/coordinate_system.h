// The coordinate system the user names for the points: an EPSG code (for
// instance EPSG:4547, CGCS2000 / 3-degree Gauss-Kruger CM 114E), or none for
// a local grid.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class OGRSpatialReference;

namespace pqv {

struct CoordinateSystem {
  int epsg = 0;  // 0: a local grid, no system
  bool IsLocal() const { return epsg == 0; }
};

// "EPSG:N" (letter case ignored), or "" or "none" for a local grid. False with
// *error saying what to write when the text is neither.
bool ParseCoordinateSystem(std::string_view text, CoordinateSystem* system, std::string* error);

// GDAL's spatial reference of the system, its axes in the order east, north
// (longitude, latitude) whatever the EPSG definition says. Null with *error
// when PROJ does not know the code.
std::unique_ptr<OGRSpatialReference> SpatialReferenceOf(const CoordinateSystem& system,
                                                        std::string* error);

// The same for a system the points' east and north are in: a geographic one
// (EPSG:4326 and the like, longitude and latitude) is refused with *error
// naming a projected one, as degrees taken for metres put a site anywhere.
std::unique_ptr<OGRSpatialReference> GridReferenceOf(const CoordinateSystem& system,
                                                     std::string* error);

}  // namespace pqv
