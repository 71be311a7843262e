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

// line-check [--seconds N] [line options]: what arrives, the driver's error
// counts, and the setting that is likely wrong.
int RunLineCheck(const Args& args);

// points [FILE] [--from KIND]: the points of a text, the lines that give none, the check.
int RunPoints(const Args& args);

// export, import and transform: the command run in pqv120-gis beside this
// program with these arguments (cli_gis.cpp), so that only they load GDAL and
// PROJ (gis/gis_commands.h).
int RunInGisProgram(const char* command, const Args& args);

// archive list|show|export|note|verify: the archive of transfers.
int RunArchive(const Args& args);

}  // namespace pqv::cli
