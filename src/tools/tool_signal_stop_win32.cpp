#include "tools/tool_signal_stop.h"

#include <windows.h>

#include <csignal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pqv::cli {
namespace {

// Closing the console window ends the process once the handler returns;
// until then, this long, the transfer may still write out what it received.
constexpr auto kCloseGrace = std::chrono::seconds(4);

// What the console's handler thread tells the waiting thread.
struct StopState {
  std::mutex mutex;
  std::condition_variable changed;
  int pending = 0;  // a stop not yet passed on: SIGINT or SIGTERM
  bool done = false;
};
StopState* g_state = nullptr;  // set while RunStoppableBySignal runs
std::mutex g_state_mutex;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  std::lock_guard<std::mutex> guard(g_state_mutex);
  if (!g_state) return FALSE;
  std::unique_lock<std::mutex> lock(g_state->mutex);
  if (g_state->pending == 0) g_state->pending = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
  g_state->changed.notify_all();
  if (event == CTRL_CLOSE_EVENT) {
    g_state->changed.wait_for(lock, kCloseGrace, [] { return g_state->done; });
  }
  return TRUE;
}

}  // namespace

int RunStoppableBySignal(CancelToken& cancel, const std::function<void()>& on_signal,
                         const std::function<void()>& work) {
  StopState state;
  {
    std::lock_guard<std::mutex> guard(g_state_mutex);
    g_state = &state;
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);

  std::thread worker([&] {
    work();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.done = true;
    state.changed.notify_all();
  });
  int first = 0;
  std::unique_lock<std::mutex> lock(state.mutex);
  for (;;) {
    state.changed.wait(lock, [&] { return state.pending != 0 || state.done; });
    if (state.pending == 0) break;
    if (first == 0) first = state.pending;
    state.pending = 0;
    lock.unlock();
    cancel.Cancel();
    on_signal();
    lock.lock();
  }
  lock.unlock();
  worker.join();

  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  std::lock_guard<std::mutex> guard(g_state_mutex);
  g_state = nullptr;
  return first;
}

}  // namespace pqv::cli
