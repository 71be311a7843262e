// Reading an upload buffer back as its records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pqv {

// The records of an upload buffer in order, each without its separator, empty
// ones included; bytes after the last separator belong to no record.
std::vector<std::string> SplitRecords(std::string_view buffer);

// The buffer that holds these records, each followed by the separator.
std::string JoinRecords(const std::vector<std::string>& records);

}  // namespace pqv
