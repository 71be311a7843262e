// The one way an export writes its file: into a folder of its own beside the
// target, every write checked, and moved into the target's place (a
// Shapefile's set together) only when the writer succeeded, no write failed
// and the export was not cancelled. Otherwise the temporary files go and
// what was at the target stays byte for byte.
#pragma once

#include <functional>
#include <string>

#include "core/cancel_token.h"
#include "export/export_formats.h"
#include "export/point_export.h"

namespace pqv {

// The file a writer makes, named twice: for GDAL, through its checked
// writes, and plainly, for a writer of its own (which checks its writes
// itself). The writer names the other files of a set by their endings beside it.
struct WriterFile {
  std::string gdal_path;
  std::string path;
};

// Checks out (see PlanOutputTarget), runs write on a WriterFile, and puts
// what it wrote in place. The result is write's, with its files, or a
// refusal saying why nothing changed.
ExportResult WriteReplacing(const std::string& out, ExportFormat format, const CancelToken* cancel,
                            const std::function<ExportResult(const WriterFile&)>& write);

}  // namespace pqv
