// Builds TQX200/250 record lines for the tests: the kind, then each text at
// its byte offset, spaces between; the line ends with its last text.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace pqv::testing_records {

inline std::string Record(std::string kind,
                          std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string line = std::move(kind);
  for (const auto& [offset, text] : fields) {
    if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
    line.replace(offset, text.size(), text);
  }
  return line;
}

}  // namespace pqv::testing_records
