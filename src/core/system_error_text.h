// The system's own words for an error, in the chosen language (language_text.h)
// where the system has them, Chinese:
// glibc's zh_CN messages where the zh_CN.UTF-8 locale is generated (Debian:
// the locales package, then locale-gen), Windows' texts in Simplified
// Chinese where Windows has them; otherwise the system's default, often
// English. UTF-8.
#pragma once

#include <string>

namespace pqv {

// error: errno on POSIX, the code of GetLastError() on Windows.
std::string SystemErrorText(unsigned long error);

}  // namespace pqv
