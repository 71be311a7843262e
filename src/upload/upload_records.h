// Reading an upload buffer back as its records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pqv {

// The records of an upload buffer in order, each without its separator, empty
// ones included; bytes after the last separator belong to no record.
std::vector<std::string> SplitRecords(std::string_view buffer);

}  // namespace pqv
