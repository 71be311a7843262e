/*
 * Plans the target, writes the bytes to the path OutputFiles names, and lets Commit finish the job
 * only once the stream has closed without error.
 */
#include "archive/export_file.h"

#include <fstream>

#include "core/output_files.h"
#include "core/output_target.h"
#include "core/system_files.h"
#include "core/utf8_path.h"

namespace pqv::archive {

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error) {
  OutputTarget target;
  if (!PlanOutputFile(path, ".txt", &target, error)) return false;
  OutputFiles files(target);
  if (!files.Begin(error)) return false;
  {
    std::ofstream out(PathOfUtf8(files.WriterPath()), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that a failure while flushing is caught ahead of Commit.
    out.close();
    if (!out) {
      *error = WriteFailureMessage(path, LastSystemFailure());
      return false;
    }
  }
  return files.Commit(error);
}

}  // namespace pqv::archive
