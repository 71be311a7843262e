/*
 * Converts between milliseconds and local time text, going through std::tm in whole seconds both
 * ways. The C library calls run under one shared mutex, while formatting and parsing stay outside
 * it.
 */
#include "archive/archive_time.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace pqv::archive {
namespace {

// localtime and mktime share the C library's state.
std::mutex& TimeMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string LocalTimeText(std::int64_t ms) {
  // Drops the milliseconds: 1999 becomes second 1.
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  {
    std::lock_guard lock(TimeMutex());
    const std::tm* converted = std::localtime(&seconds);
    if (!converted) return "?";
    // localtime returns a pointer to shared storage, so the value is copied before the lock is
    // released.
    local = *converted;
  }
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

bool ParseLocalTime(const std::string& text, std::int64_t* ms) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char separator = ' ';
  int used = 0;
  // Each %n stores the length matched so far and is not counted as a field. "2026-12-25" gives 3
  // fields and 10 characters used; " junk" after a full time leaves used at 19 of 24, which is
  // refused below.
  const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%n%c%2d:%2d%n:%2d%n", &year, &month, &day, &used,
                                 &separator, &hour, &minute, &used, &second, &used);
  if (fields < 3 || static_cast<std::size_t>(used) != text.size()) return false;
  if (fields > 3 && fields < 6) return false;
  if (fields > 3 && separator != ' ' && separator != 'T') return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return false;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies.
  local.tm_isdst = -1;
  std::time_t seconds;
  {
    std::lock_guard lock(TimeMutex());
    seconds = std::mktime(&local);
  }
  if (seconds == static_cast<std::time_t>(-1)) return false;
  *ms = static_cast<std::int64_t>(seconds) * 1000;
  return true;
}

}  // namespace pqv::archive
