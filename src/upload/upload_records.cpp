/*
 * Joining a list and splitting the result gives the same list back only while no record contains
 * the separator.
 */
#include "upload/upload_records.h"

#include "upload/upload_job.h"

namespace pqv {

std::vector<std::string> SplitRecords(std::string_view buffer) {
  std::vector<std::string> records;
  std::size_t start = 0;
  std::size_t separator;
  while ((separator = buffer.find(kRecordSeparator, start)) != std::string_view::npos) {
    records.emplace_back(buffer.substr(start, separator - start));
    // With "A\x02\x02", start goes 0, 2, 3, giving "A" and an empty record.
    start = separator + 1;
  }
  return records;
}

std::string JoinRecords(const std::vector<std::string>& records) {
  std::string buffer;
  for (const std::string& record : records) {
    buffer += record;
    // The last record needs one too, or SplitRecords would drop it.
    buffer += kRecordSeparator;
  }
  return buffer;
}

}  // namespace pqv
