/*
 * Renders what an upload receiver counted as text and stores accepted records in a file. The two
 * functions share no state: one reads the receiver's summary, the other works on the records it is
 * handed.
 */
#include "tools/tool_upload_report.h"

#include "tools/tool_received_file.h"

namespace pqv::sim {

std::string UploadSummaryText(const UploadReceiver& receiver, const std::string& ended_by) {
  const UploadSummary& s = receiver.Summary();
  auto line = [](const char* name, long long value) { return std::string(name) + ": " + std::to_string(value) + "\n"; };
  std::string text = line("records", s.records) + line("headers", s.headers) + line("repeats", s.repeats) +
                     line("refused", s.refused) + line("errors", s.errors);
  // From here on a counter is reported only when it is not zero, so an uneventful upload shows
  // just the five lines above and how it ended.
  if (s.cut_short) text += line("answers cut short", s.cut_short);
  if (s.taken_again) text += line("accepted lines sent again", s.taken_again);
  if (s.noisy) text += line("answers with noise", s.noisy);
  if (s.ignored) text += line("lines ignored after going silent", s.ignored);
  if (receiver.PendingBytes()) text += "unfinished line: " + std::to_string(receiver.PendingBytes()) + " bytes\n";
  return text + "ended by: " + ended_by + "\n";
}

bool WriteUploadRecords(const std::string& path, const std::vector<std::string>& records,
                        std::string* error) {
  cli::ReceivedFile file;
  // A file that cannot be opened ends the call before any record is appended.
  if (!file.Open(path, error)) return false;
  for (const std::string& record : records) file.Append(record + "\r\n");
  // No record accepted is said by an empty file, not by an old one's records.
  return file.Finish(cli::ReceivedFile::IfNothingWritten::kEmptyTheFile, error);
}

}  // namespace pqv::sim
