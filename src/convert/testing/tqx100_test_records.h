// Builds TQX100 download lines for the tests: STX, the record filled up to its
// 128 bytes, CR LF.
#pragma once

#include <string>

namespace pqv::testing_records {

inline std::string Tqx100Line(std::string record) {
  record.resize(128, ' ');
  return "\x02" + record + "\r\n";
}

}  // namespace pqv::testing_records
