// The coordinate .dat file that Chinese survey and CAD programs exchange: a
// point a line, name, code, east, north and height separated by commas, in
// code page 936 with CR LF; the fields of an ORTIQ coordinate line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/point_export.h"
#include "export/point_import.h"

namespace pqv {

// Writes the file at path, as GDAL names it: ExportPoints gives the one
// beside the target that it moves into place once complete.
ExportResult WriteDatFile(const std::vector<Point>& points, const std::string& path);

// The points of a .dat file's bytes as coordinate lines. A file that starts
// with a UTF-8 byte order mark is read as UTF-8.
ImportResult ReadDatText(std::string_view bytes, const ImportOptions& options = {});

}  // namespace pqv
