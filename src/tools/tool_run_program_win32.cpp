#include "tools/tool_run_program.h"

#include "core/program_folder.h"
#include "core/system_error_text.h"
#include "core/win32_api.h"

namespace pqv::tool {
namespace {

// One argument as CommandLineToArgvW and the C runtime read it back: quoted
// where it holds a space, a tab or a quote, or is empty; backslashes doubled
// only before a quote.
void AppendQuoted(std::wstring* line, const std::wstring& argument) {
  if (!line->empty()) *line += L' ';
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    *line += argument;
    return;
  }
  *line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line->append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    *line += c;
  }
  line->append(2 * backslashes, L'\\');
  *line += L'"';
}

// Ctrl-C reaches every program of the console: this one leaves it to the child.
BOOL WINAPI LeaveToChild(DWORD) { return TRUE; }

}  // namespace

std::string ProgramBeside(std::string_view name) {
  return ProgramFolder() + "\\" + std::string(name) + ".exe";
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* error) {
  const std::wstring path = WideFromUtf8(program);
  std::wstring line;
  AppendQuoted(&line, path);
  for (const std::string& argument : arguments) AppendQuoted(&line, WideFromUtf8(argument));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  SetConsoleCtrlHandler(LeaveToChild, TRUE);
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    const DWORD code = GetLastError();
    SetConsoleCtrlHandler(LeaveToChild, FALSE);
    *error = program + ": " + SystemErrorText(code);
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  SetConsoleCtrlHandler(LeaveToChild, FALSE);
  return static_cast<int>(status);
}

}  // namespace pqv::tool
