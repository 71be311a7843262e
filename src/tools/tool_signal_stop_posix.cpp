#include "tools/tool_signal_stop.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace pqv::cli {

int RunStoppableBySignal(CancelToken& cancel, const std::function<void()>& on_signal,
                         const std::function<void()>& work) {
  // Blocked here, and so in the worker that inherits the mask: the signals
  // then wait for sigwait() below. SIGUSR1 tells this thread that work is done.
  sigset_t signals, previous;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, &previous);

  const pthread_t waiter = pthread_self();
  std::thread worker([&] {
    work();
    pthread_kill(waiter, SIGUSR1);
  });
  int first = 0;
  for (;;) {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) continue;
    if (signal == SIGUSR1) break;
    if (first == 0) first = signal;
    cancel.Cancel();
    on_signal();
  }
  worker.join();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return first;
}

}  // namespace pqv::cli
