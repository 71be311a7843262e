// The Windows ChildProcess (see child_process.h): CreateProcessW with pipes,
// the arguments (UTF-8 here) passed on in UTF-16.
// What only the POSIX tests use (signals, reading a line at a time) is not here.
#pragma once

#include "core/win32_api.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

namespace pqv::test {

class ChildProcess {
 public:
  // extra_env: "NAME=value" entries added to the test's own environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extra_env = {},
               const std::string& stdin_path = "/dev/null") {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out_write = nullptr, err_write = nullptr;
    if (!CreatePipe(&out_, &out_write, &inherit, 0) || !CreatePipe(&err_, &err_write, &inherit, 0)) return;
    SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_, HANDLE_FLAG_INHERIT, 0);
    HANDLE input = CreateFileW(WideFromUtf8(stdin_path == "/dev/null" ? "NUL" : stdin_path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    // In UTF-16, as Explorer and the console start a program: every name reaches it.
    std::wstring command = WideFromUtf8(Quoted(program));
    for (const std::string& arg : args) command += L" " + WideFromUtf8(Quoted(arg));
    // The first of a name wins: the extra entries, then the test's own.
    std::wstring environment;
    for (const std::string& entry : extra_env) environment.append(WideFromUtf8(entry)).push_back(L'\0');
    environment.append(WideFromUtf8(kToolLocale)).push_back(L'\0');
    // The tools' texts through the pipes as they are (UTF-8), as the tests read them.
    environment.append(L"PQV120_UTF8=1").push_back(L'\0');
    wchar_t* own = GetEnvironmentStringsW();
    for (const wchar_t* e = own; *e; e += std::wcslen(e) + 1) environment.append(e).push_back(L'\0');
    FreeEnvironmentStringsW(own);
    environment.push_back(L'\0');
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       environment.data(), nullptr, &startup, &process)) {
      process_ = process.hProcess;
      CloseHandle(process.hThread);
    }
    CloseHandle(out_write);
    CloseHandle(err_write);
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  }

  ~ChildProcess() {
    if (process_) {
      TerminateProcess(process_, 1);
      CloseHandle(process_);
    }
    for (HANDLE pipe : {out_, err_}) {
      if (pipe) CloseHandle(pipe);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return process_ != nullptr; }

  // Waits for the end and returns the exit status, or -1 when the program did
  // not end in time (it is killed then).
  int Finish(std::chrono::milliseconds timeout) {
    if (!process_) return -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while ((out_ || err_) && std::chrono::steady_clock::now() < deadline) {
      if (!Drain(&out_, &out_text_) && !Drain(&err_, &err_text_)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    DWORD code = 0;
    const bool ended = WaitForSingleObject(process_, static_cast<DWORD>(std::max<long long>(left.count(), 0))) ==
                           WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process_, &code);
    if (!ended) TerminateProcess(process_, 1);
    CloseHandle(process_);
    process_ = nullptr;
    return ended ? static_cast<int>(code) : -1;
  }

  const std::string& Out() const { return out_text_; }
  const std::string& Err() const { return err_text_; }

 private:
  // A command-line argument as the C runtime of the child splits it again.
  static std::string Quoted(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
      backslashes = 0;
      quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
  }

  // Takes what the pipe holds; true when it held something. A pipe that has
  // ended is closed.
  static bool Drain(HANDLE* pipe, std::string* into) {
    if (!*pipe) return false;
    DWORD available = 0;
    if (!PeekNamedPipe(*pipe, nullptr, 0, nullptr, &available, nullptr)) {
      CloseHandle(*pipe);
      *pipe = nullptr;
      return false;
    }
    if (available == 0) return false;
    char buffer[4096];
    DWORD n = 0;
    if (!ReadFile(*pipe, buffer, sizeof buffer, &n, nullptr) || n == 0) return false;
    into->append(buffer, n);
    return true;
  }

  HANDLE process_ = nullptr;
  HANDLE out_ = nullptr;
  HANDLE err_ = nullptr;
  std::string out_text_;
  std::string err_text_;
};

}  // namespace pqv::test
