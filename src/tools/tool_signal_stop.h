// Ctrl-C for the tools: stops a running transfer the way the program's own
// cancel does, so that what has been received is still written out.
#pragma once

#include <functional>

#include "core/cancel_token.h"

namespace pqv::cli {

// Runs work on a thread of its own while the calling thread waits for SIGINT
// or SIGTERM (on Windows: the console's Ctrl-C, as SIGINT, and Ctrl-Break or
// its closing, as SIGTERM). A signal cancels (cancel.Cancel(), then on_signal()) instead of
// ending the process; work is still waited for. Returns the first signal that
// came, or 0.
int RunStoppableBySignal(CancelToken& cancel, const std::function<void()>& on_signal,
                         const std::function<void()>& work);

}  // namespace pqv::cli
