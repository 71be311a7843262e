// The sub-commands of pqv120-cli; each lives in its own cli_<name>.cpp.
#pragma once

#include "tools/tool_subcommands.h"

namespace pqv::cli {

using Args = tool::Args;

// convert KIND [FILE]: one of the window's conversions, file or stdin to stdout.
int RunConvert(const Args& args);

// records [--describe] KIND [FILE]: the upload buffer a text gives, raw or described.
int RunRecords(const Args& args);

// download --mode 1|2|3 [-o FILE] [line options]: receive what the instrument sends.
int RunDownload(const Args& args);

// upload KIND [FILE] [--yes] [line options]: send a text's upload records.
int RunUpload(const Args& args);

// ports [set COMn DEVICE | clear COMn]: the serial devices present and the COM names' devices.
int RunPorts(const Args& args);

// points [FILE] [--from KIND]: the points of a text, the lines that give none, the check.
int RunPoints(const Args& args);

// export FORMAT [FILE] -o OUT [options]: the points of a text to a CAD or GIS file.
int RunExport(const Args& args);

// import [--crs EPSG:N] [--columns LIST] FILE: points of a CAD or GIS file as ORTIQ lines.
int RunImport(const Args& args);

// transform fit|show|apply: transformations fitted on common points, changes of system.
int RunTransform(const Args& args);

// archive list|show|export|note|verify: the archive of transfers.
int RunArchive(const Args& args);

}  // namespace pqv::cli
