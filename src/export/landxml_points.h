// Points as LandXML 1.2, the civil-design exchange format: a CgPoint each,
// its name and code as attributes and "northing easting elevation" as its text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/coordinate_system.h"
#include "export/point_export.h"
#include "export/point_import.h"

namespace pqv {

// Names and codes go out as UTF-8; a named system as the file's CoordinateSystem.
// Writes the file at path, as GDAL names it: ExportPoints gives the one
// beside the target that it moves into place once complete.
ExportResult WriteLandXmlFile(const std::vector<Point>& points, const std::string& path,
                              const CoordinateSystem& system);

// The CgPoint elements of a LandXML document, wherever they stand, read in
// pieces from read (which fills the buffer and returns how much it filled, 0
// at the end); in UTF-8, UTF-16, or code page 936 where it says GB2312, GBK
// or GB18030. A document that is not well-formed XML, or ends early, is refused.
ImportResult ReadLandXml(const std::function<size_t(char* buffer, size_t size)>& read,
                         const ImportOptions& options = {});
ImportResult ReadLandXmlText(std::string_view bytes);

}  // namespace pqv
