// A file-size limit (ulimit -f) as an error of the write that meets it: on
// POSIX the system would otherwise end the program by SIGXFSZ without a word,
// leaving its temporary files behind.
#pragma once

namespace pqv {

// Ignores SIGXFSZ for the whole program, so that such a write fails with
// EFBIG ("file too large"); nothing where there is no such signal.
void IgnoreFileSizeSignal();

}  // namespace pqv
