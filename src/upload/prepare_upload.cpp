/*
 * Builds the job under a check and settles whether it is sent, asked about or refused.
 */
#include "upload/prepare_upload.h"

#include "upload/send_thread.h"

namespace pqv {

PreparedUpload PrepareUpload(UploadBuilder build, std::string_view text) {
  UploadCheck check;
  // Braced initializers run left to right, so build has filled check before Refusal reads it.
  PreparedUpload prepared{build(text, &check), check.Refusal(), {}};
  if (check.NothingTaken() && !RecordsToSend(prepared.job.buffer).empty()) {
    prepared.refusal.clear();
    prepared.question = Speak(kSendOnlyEndRecord);
  }
  if (!prepared.refusal.empty()) prepared.job = UploadJob{};  // nothing of it may go out
  return prepared;
}

}  // namespace pqv
