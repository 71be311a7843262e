// Where an export may write: the file named, or the set of files a Shapefile
// is made of, each checked as core/output_target.h checks a file.
#pragma once

#include <string>

#include "core/output_target.h"
#include "export/export_formats.h"

namespace pqv {

// The files an export of this format to `out` writes or replaces: `out` itself
// for a format of one file, whatever its ending; for a Shapefile, `out` with
// ".shp" added when it lacks it, and the files beside it that share its name
// (.shx, .dbf, .prj, .cpg; an old set's spatial indexes, which would no longer
// fit), and the set of its lines (NAME_lines.shp and its files). False with *error, in the program's words, when one of them may not
// be written or its folder is missing.
// What a Shapefile's name gets for the set of its lines, and that set's main
// file beside the points' (a path ending in ".shp").
inline constexpr const char* kShapefileLines = "_lines";
std::string ShapefileLinesPath(const std::string& shp);

bool PlanOutputTarget(const std::string& out, ExportFormat format, OutputTarget* target,
                      std::string* error);

}  // namespace pqv
