/*
 * Runs an export in stages: plan the target, begin the temporary files, let the writer work, then
 * commit. A stage that fails returns before Commit, which is what leaves the target untouched.
 */
#include "export/replacing_write.h"

#include <filesystem>

#include "core/output_files.h"
#include "core/utf8_path.h"
#include "export/checked_writes.h"
#include "export/output_target.h"

namespace pqv {

ExportResult WriteReplacing(const std::string& out, ExportFormat format, const CancelToken* cancel,
                            const std::function<ExportResult(const WriterFile&)>& write) {
  OutputTarget target;
  std::string error;
  if (!PlanOutputTarget(out, format, &target, &error)) return ExportRefused(error);
  OutputFiles files(target);
  if (!files.Begin(&error)) return ExportRefused(error);
  CheckedWrites writes(files.Folder(), cancel);
  ExportResult result = write({CheckedWrites::PathFor(files.WriterPath()), files.WriterPath()});
  // Tested first, so a cancelled export says so even if a write failed or the writer gave its own
  // error.
  if (writes.Cancelled()) return ExportRefused(kExportCancelled);
  // The system's reason for a failed write beats what the writer made of it.
  if (std::optional<SystemFailure> failure = writes.Failure()) {
    return ExportRefused(WriteFailureMessage(target.members.front().shown, *failure));
  }
  if (!result.ok) return result;
  if (!files.Commit(&error)) return ExportRefused(error);
  for (const OutputMember& member : target.members) {
    std::error_code ignored;
    // A planned member that was not written is left out; the error code keeps exists from
    // throwing.
    if (std::filesystem::exists(PathOfUtf8(member.path), ignored)) result.files.push_back(member.shown);
  }
  return result;
}

}  // namespace pqv
