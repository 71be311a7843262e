// The commands of pqv120-cli that need GDAL or PROJ (CAD and GIS files, the
// transformations), in a program of their own, pqv120-gis, which pqv120-cli
// runs for them: only they load GDAL, PROJ and their libraries. Each lives in
// its own gis_<name>.cpp.
#pragma once

#include "tools/tool_subcommands.h"

namespace pqv::cli {

using Args = tool::Args;

// export FORMAT [FILE] -o OUT [options]: the points of a text to a CAD or GIS file.
int RunExport(const Args& args);

// import [--crs EPSG:N] [--columns LIST] FILE: points of a CAD or GIS file as ORTIQ lines.
int RunImport(const Args& args);

// transform fit|show|apply: transformations fitted on common points, changes of system.
int RunTransform(const Args& args);

}  // namespace pqv::cli
