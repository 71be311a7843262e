// The upload buffer that holds these records, each followed by the separator:
// what the tests expect a builder to make.
#pragma once

#include <string>
#include <vector>

#include "upload/upload_job.h"

namespace pqv {

inline std::string JoinRecords(const std::vector<std::string>& records) {
  std::string buffer;
  for (const std::string& record : records) {
    buffer += record;
    buffer += kRecordSeparator;
  }
  return buffer;
}

}  // namespace pqv
