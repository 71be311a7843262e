// Runs one of the built tools for an end-to-end test: standard input from a
// file (/dev/null unless told), standard output and error collected. The
// platform variants stand side by side.
#pragma once

#ifdef _WIN32
#include "tools/testing/child_process_win32.h"
#else
#include "tools/testing/child_process_posix.h"
#endif
