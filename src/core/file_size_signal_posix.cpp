/*
 * Makes the process ignore SIGXFSZ, so that a write beyond the file size limit fails with an error
 * instead of ending the program.
 */
#include <signal.h>

#include "core/file_size_signal.h"

namespace pqv {

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace pqv
