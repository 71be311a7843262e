/*
 * Turns the user's text into an EPSG code, and the code into the GDAL object that describes the
 * system. Parsing touches neither GDAL nor PROJ, so a well-formed code that PROJ lacks is refused
 * only when the reference is built. GridReferenceOf builds on SpatialReferenceOf and adds the
 * check for degrees. Neither looks at IsLocal: a local system's 0 would go to PROJ like any other
 * code.
 */
#include "export/coordinate_system.h"

#include "core/language_text.h"

#include <ogr_spatialref.h>

#include <charconv>

#include "export/gdal_runtime.h"

namespace pqv {

bool ParseCoordinateSystem(std::string_view text, CoordinateSystem* system, std::string* error) {
  if (text.empty() || text == "none" || text == "NONE") {
    *system = CoordinateSystem{};
    return true;
  }
  std::string prefix(text.substr(0, 5));
  for (char& c : prefix) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  int code = 0;
  // substr throws when its start lies beyond the end, hence the size check for texts under five
  // bytes.
  std::string_view digits = text.size() > 5 ? text.substr(5) : std::string_view();
  auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // from_chars stops at the first non-digit, so "EPSG:4547x" parses as 4547 and only the end check
  // refuses it. Zero is refused because it marks a local grid.
  if (prefix != "EPSG:" || digits.empty() || failure != std::errc() ||
      end != digits.data() + digits.size() || code <= 0) {
    *error = Speak({"the coordinate system '%1' is not of the form EPSG:N: write for example EPSG:4547 (CGCS2000 "
                    "3-degree Gauss-Kruger, central meridian 114E), or none for a local system",
                    "坐标系 '%1' 不是 EPSG:N 的形式：请写如 EPSG:4547 (CGCS2000 3度带高斯-克吕格 "
                    "中央子午线 114E)，独立坐标系写 none"},
                   {text});
    return false;
  }
  system->epsg = code;
  return true;
}

std::unique_ptr<OGRSpatialReference> SpatialReferenceOf(const CoordinateSystem& system,
                                                        std::string* error) {
  StartGdal();
  auto reference = std::make_unique<OGRSpatialReference>();
  if (reference->importFromEPSG(system.epsg) != OGRERR_NONE) {
    *error = Speak({"PROJ does not know the coordinate system EPSG:%1", "PROJ 不认识坐标系 EPSG:%1"},
                   {std::to_string(system.epsg)});
    return nullptr;
  }
  reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return reference;
}

std::unique_ptr<OGRSpatialReference> GridReferenceOf(const CoordinateSystem& system,
                                                     std::string* error) {
  std::unique_ptr<OGRSpatialReference> reference = SpatialReferenceOf(system, error);
  // A null reference passes through with the *error already set.
  if (reference && reference->IsGeographic()) {
    // GetName may return null, which must not reach the string concatenation.
    const char* name = reference->GetName();
    *error = Speak({"EPSG:%1%2 is a system of degrees, not the points' plane grid: give a projected system, as "
                    "EPSG:4547 (CGCS2000 3-degree Gauss-Kruger, central meridian 114E)",
                    "EPSG:%1%2 是经纬度坐标系，不是点位的平面坐标：请给出投影坐标系，如 EPSG:4547 "
                    "(CGCS2000 3度带高斯-克吕格 中央子午线 114E)"},
                   {std::to_string(system.epsg), name ? std::string(" (") + name + ")" : ""});
    return nullptr;
  }
  return reference;
}

}  // namespace pqv
