// An upload as a command prepares it for the send thread: the records, each
// followed by the separator 0x02, the transfer mode and the header flag.
#pragma once

#include <cstdint>
#include <string>

namespace pqv {

constexpr char kRecordSeparator = '\x02';

struct UploadJob {
  std::string buffer;             // records, each followed by kRecordSeparator
  std::uint16_t mode = 0;         // 1 TQX100, 2 TQX200/250, 3 PQV900
  std::uint8_t header_flag = 0;   // mode 1: 1 sends the two header records first

  friend bool operator==(const UploadJob&, const UploadJob&) = default;
};

}  // namespace pqv
