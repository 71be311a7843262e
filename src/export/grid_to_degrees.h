// The points' grid taken to longitude and latitude (WGS 84), for the formats
// that hold those, and to check that the points lie where the grid is used.
#pragma once

#include <memory>
#include <string>

#include "export/coordinate_system.h"
#include "points/point_set.h"

class OGRCoordinateTransformation;

namespace pqv {

class GridToDegrees {
 public:
  GridToDegrees();
  ~GridToDegrees();

  // False with *error when PROJ does not know the grid, the grid is itself
  // geographic, or PROJ cannot take it to longitude and latitude.
  bool Start(const CoordinateSystem& grid, std::string* error);

  const OGRSpatialReference* Grid() const { return grid_.get(); }
  const OGRSpatialReference* Degrees() const { return degrees_.get(); }

  // Longitude, latitude and ellipsoidal height of the point (its height
  // taken as 0 when it has none); false with *error naming the point when
  // PROJ cannot take it there.
  bool Transform(const Point& point, double* longitude, double* latitude, double* height,
                 std::string* error);

  // Whether a point at east, north of the grid lies within the grid's area
  // of use (a point PROJ cannot take to degrees does not), uncounted.
  bool WithinArea(double east, double north);

  // Said when some of the points transformed lie outside the grid's area of use.
  std::string OutsideWarning(size_t of_points) const;

 private:
  bool InArea(double longitude, double latitude) const;

  CoordinateSystem system_;
  std::unique_ptr<OGRSpatialReference> grid_, degrees_;
  std::unique_ptr<OGRCoordinateTransformation> transform_;
  bool area_known_ = false;
  double west_ = 0, south_ = 0, east_ = 0, north_ = 0;
  size_t outside_ = 0;
};

}  // namespace pqv
