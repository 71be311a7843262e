/*
 * Converts grid coordinates to WGS 84 longitude and latitude through PROJ and counts the points
 * that land outside the grid's area of use. Start has to succeed first, since it builds the
 * transformation the other methods use and reads the area's bounds. Transform then counts in
 * outside_ as it goes, and OutsideWarning reports that count at the end. WithinArea makes the same
 * test for a single place without touching the count.
 */
#include "export/grid_to_degrees.h"

#include <ogr_spatialref.h>

#include <cmath>

#include "core/language_text.h"
#include "core/utf8_text.h"
#include "export/gdal_runtime.h"

namespace pqv {

// Constructor and destructor are defined here because the header only declares
// OGRCoordinateTransformation, and unique_ptr needs the complete type to delete it.
GridToDegrees::GridToDegrees() = default;
GridToDegrees::~GridToDegrees() = default;

bool GridToDegrees::Start(const CoordinateSystem& grid, std::string* error) {
  system_ = grid;
  grid_ = GridReferenceOf(grid, error);
  if (!grid_) return false;
  degrees_ = SpatialReferenceOf(CoordinateSystem{4326}, error);
  if (!degrees_) return false;
  transform_.reset(OGRCreateCoordinateTransformation(grid_.get(), degrees_.get()));
  if (!transform_) {
    *error = WithGdalError(Speak({"PROJ cannot turn EPSG:%1 into degrees", "PROJ 无法把 EPSG:%1 换算为经纬度"},
                                 {std::to_string(grid.epsg)}));
    return false;
  }
  // When PROJ knows no area for the system, area_known_ is false and InArea only checks that the
  // result is a possible longitude and latitude.
  area_known_ = grid_->GetAreaOfUse(&west_, &south_, &east_, &north_, nullptr);
  return true;
}

bool GridToDegrees::Transform(const Point& point, double* longitude, double* latitude,
                              double* height, std::string* error) {
  *longitude = point.east;
  *latitude = point.north;
  *height = point.height.value_or(0.0);
  // The conversion works in place, so the outputs were first filled with the grid values. A result
  // that is infinite or not a number counts as a failure too.
  if (!transform_->Transform(1, longitude, latitude, height) || !std::isfinite(*longitude) ||
      !std::isfinite(*latitude)) {
    *error = Speak({"point %1 (line %2) cannot be turned from EPSG:%3 into degrees: are the points in this system?",
                    "点 %1 (第%2行) 无法由 EPSG:%3 换算为经纬度：点位确是此坐标系吗？"},
                   {Cp936ToUtf8(point.name), std::to_string(point.line), std::to_string(system_.epsg)});
    return false;
  }
  // A point outside the area is still a success: it is converted and only counted.
  if (!InArea(*longitude, *latitude)) ++outside_;
  return true;
}

// East and north are copies that hold longitude and latitude after the call.
bool GridToDegrees::WithinArea(double east, double north) {
  double height = 0;
  return transform_->Transform(1, &east, &north, &height) && std::isfinite(east) &&
         std::isfinite(north) && InArea(east, north);
}

bool GridToDegrees::InArea(double longitude, double latitude) const {
  // Where on earth the system is meant to be used, with a margin of a degree:
  // a point beyond it was most likely measured in another system.
  bool inside = std::fabs(longitude) <= 180 && std::fabs(latitude) <= 90;
  if (area_known_) {
    constexpr double kMargin = 1.0;
    const double lon = longitude, lat = latitude;
    // An area over the 180th meridian has its west bound greater than its east. With west 170 and
    // east -170, longitudes 175 and -175 are both inside by the "or", and 0 is not.
    const bool across_180 = west_ > east_;
    const bool in_longitude = across_180 ? (lon >= west_ - kMargin || lon <= east_ + kMargin)
                                         : (lon >= west_ - kMargin && lon <= east_ + kMargin);
    inside = in_longitude && lat >= south_ - kMargin && lat <= north_ + kMargin;
  }
  return inside;
}

std::string GridToDegrees::OutsideWarning(size_t of_points) const {
  if (outside_ == 0) return "";
  return Speak({"%2 of %1 points lie outside the area of use of EPSG:%3: are the points in this system?",
                "%1 个点中有 %2 个在 EPSG:%3 的适用范围之外：点位确是此坐标系吗？"},
               {std::to_string(of_points), std::to_string(outside_), std::to_string(system_.epsg)});
}

}  // namespace pqv
