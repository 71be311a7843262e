// Runs one of the built tools for an end-to-end test: standard input from a
// file (/dev/null unless told), standard output and error collected. The
// platform variants stand side by side.
#pragma once

namespace pqv::test {
// The tools speak English in the tests whatever the caller's locale, unless a
// test names a locale of its own in extra_env (the first of a name wins).
inline constexpr const char* kToolLocale = "LC_ALL=C.UTF-8";
}  // namespace pqv::test

#ifdef _WIN32
#include "core/testing/child_process_win32.h"
#else
#include "core/testing/child_process_posix.h"
#endif
