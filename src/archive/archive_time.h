// The archive's times: milliseconds since 1970 UTC, shown and read as the
// local time of the computer.
#pragma once

#include <cstdint>
#include <string>

namespace pqv::archive {

// "2026-12-25 17:54:40"
std::string LocalTimeText(std::int64_t ms);
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (a T may stand for
// the space), local time. False for anything else.
bool ParseLocalTime(const std::string& text, std::int64_t* ms);

}  // namespace pqv::archive
