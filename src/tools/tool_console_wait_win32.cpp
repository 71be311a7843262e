#include "tools/tool_console_wait.h"

#include <io.h>
#include <windows.h>

namespace pqv::cli {
namespace {

constexpr DWORD kPipePollMilliseconds = 50;

HANDLE WakeEvent(std::intptr_t wake) { return reinterpret_cast<HANDLE>(wake); }

bool IsConsole(HANDLE input) {
  DWORD mode = 0;
  return GetFileType(input) == FILE_TYPE_CHAR && GetConsoleMode(input, &mode);
}

// Takes the console's pending input events; true when one of them was Enter.
bool TakeEnterFromConsole(HANDLE input) {
  INPUT_RECORD events[16];
  DWORD count = 0;
  bool enter = false;
  while (GetNumberOfConsoleInputEvents(input, &count) && count > 0 &&
         ReadConsoleInputW(input, events, 16, &count)) {
    for (DWORD i = 0; i < count; ++i) {
      const KEY_EVENT_RECORD& key = events[i].Event.KeyEvent;
      if (events[i].EventType == KEY_EVENT && key.bKeyDown && key.uChar.UnicodeChar == L'\r') enter = true;
    }
  }
  return enter;
}

}  // namespace

ConsoleWait::ConsoleWait(int input_fd)
    : input_fd_(input_fd),
      wake_(reinterpret_cast<std::intptr_t>(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

ConsoleWait::~ConsoleWait() {
  if (wake_) CloseHandle(WakeEvent(wake_));
}

void ConsoleWait::Wake() { SetEvent(WakeEvent(wake_)); }

ConsoleWait::End ConsoleWait::ForLine() {
  const HANDLE wake = WakeEvent(wake_);
  const auto input = reinterpret_cast<HANDLE>(_get_osfhandle(input_fd_));
  if (input == INVALID_HANDLE_VALUE) return End::kInputEnded;
  // A console is waited on with the wake event; an anonymous pipe cannot be,
  // so it is looked into now and then; a file or NUL never keeps a read waiting.
  const bool console = IsConsole(input);
  const bool pipe = GetFileType(input) == FILE_TYPE_PIPE;
  for (;;) {
    if (console) {
      HANDLE both[2] = {wake, input};
      DWORD r = WaitForMultipleObjects(2, both, FALSE, INFINITE);
      if (r == WAIT_OBJECT_0) return End::kWoken;
      if (r != WAIT_OBJECT_0 + 1) return End::kInputEnded;
      if (TakeEnterFromConsole(input)) return End::kLine;
      continue;
    }
    if (WaitForSingleObject(wake, 0) == WAIT_OBJECT_0) return End::kWoken;
    if (pipe) {
      DWORD available = 0;
      if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return End::kInputEnded;
      if (available == 0) {
        if (WaitForSingleObject(wake, kPipePollMilliseconds) == WAIT_OBJECT_0) return End::kWoken;
        continue;
      }
    }
    char c = 0;
    if (_read(input_fd_, &c, 1) != 1) return End::kInputEnded;
    if (c == '\n') return End::kLine;
  }
}

}  // namespace pqv::cli
