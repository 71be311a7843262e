// Points of a KML file as Google Earth, QGIS, ogr2ogr and this program write
// it, read with expat: GDAL's own KML driver reads no extended data.
#pragma once

#include <functional>
#include <string>

#include "export/point_import.h"

namespace pqv {

// Each Placemark with a Point: its name; its code and height from its
// <ExtendedData> (Data and SchemaData/SimpleData, by the header words'
// table), else the code from a one-line description and the height from
// the coordinates' altitude. Longitude and latitude are transformed into
// options.system, which must be named. A placemark without coordinates, or
// with another geometry, is listed and skipped.
ImportResult ReadKml(const std::function<size_t(char* buffer, size_t size)>& read,
                     const ImportOptions& options);

}  // namespace pqv
