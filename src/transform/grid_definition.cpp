/*
 * Turns a coordinate system into PROJ pipeline text. DefineGrid has GDAL write the system as a
 * PROJ string and sorts its tokens into a projection and an ellipsoid, from which the two step
 * functions build either direction.
 */
#include "transform/grid_definition.h"

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include <sstream>

#include "core/language_text.h"


namespace pqv {
namespace {

bool StartsWith(const std::string& token, std::string_view prefix) {
  return token.compare(0, prefix.size(), prefix) == 0;
}

void Append(std::string* steps, const std::string& token) {
  if (!steps->empty()) *steps += ' ';
  *steps += token;
}

}  // namespace

// A failure before the tokens are read leaves *grid as it was; one after the loop leaves it partly
// filled.
bool DefineGrid(const CoordinateSystem& system, GridDefinition* grid, std::string* error) {
  std::unique_ptr<OGRSpatialReference> reference = GridReferenceOf(system, error);
  if (!reference) return false;
  char* text = nullptr;
  const OGRErr exported = reference->exportToProj4(&text);
  // Copied before CPLFree, as GDAL allocated the text; it may be null after a failed export.
  const std::string definition = text ? text : "";
  CPLFree(text);
  if (exported != OGRERR_NONE || definition.empty()) {
    *error = Speak({"PROJ cannot write EPSG:%1 as the steps of a projection", "PROJ 无法把坐标系 EPSG:%1 写成投影步骤"},
                   {std::to_string(system.epsg)});
    return false;
  }
  std::istringstream tokens(definition);
  std::string token;
  *grid = GridDefinition{};
  while (tokens >> token) {
    // Besides the datum shift, this drops words that describe a whole system; +type=crs would make
    // PROJ read a system, not an operation.
    if (StartsWith(token, "+towgs84=") || StartsWith(token, "+nadgrids=") ||
        StartsWith(token, "+geoidgrids=") || token == "+no_defs" || token == "+type=crs" ||
        token == "+wktext") {
      continue;
    }
    // Ellipsoid tokens go into both strings: "+proj=tmerc +lon_0=114 +ellps=GRS80 +no_defs" gives
    // the projection "+proj=tmerc +lon_0=114 +ellps=GRS80" and the ellipsoid "+ellps=GRS80".
    const bool of_ellipsoid = StartsWith(token, "+ellps=") || StartsWith(token, "+datum=") ||
                              StartsWith(token, "+a=") || StartsWith(token, "+b=") ||
                              StartsWith(token, "+rf=") || StartsWith(token, "+f=") ||
                              StartsWith(token, "+R=");
    Append(&grid->projection, token);
    if (of_ellipsoid) Append(&grid->ellipsoid, token);
  }
  // The projection is put straight after "+step", so it has to open with its +proj.
  if (!StartsWith(grid->projection, "+proj=") || grid->ellipsoid.empty()) {
    *error = Speak({"PROJ cannot write EPSG:%1 as the steps of a projection: %2",
                    "PROJ 无法把坐标系 EPSG:%1 写成投影步骤: %2"},
                   {std::to_string(system.epsg), definition});
    return false;
  }
  return true;
}

// The inverse projection yields longitude and latitude, which cart turns into X Y Z.
std::string GridToGeocentricSteps(const GridDefinition& grid) {
  return "+step +inv " + grid.projection + " +step +proj=cart " + grid.ellipsoid;
}

std::string GeocentricToGridSteps(const GridDefinition& grid) {
  return "+step +inv +proj=cart " + grid.ellipsoid + " +step " + grid.projection;
}

}  // namespace pqv
