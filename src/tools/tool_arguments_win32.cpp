#include "tools/tool_arguments.h"

#include "core/win32_api.h"
// After windows.h, which it needs.
#include <shellapi.h>

namespace pqv::tool {

std::vector<std::string> Utf8ArgumentsOf(const wchar_t* command_line) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(command_line, &count);
  if (!wide) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

void TakeUtf8Arguments(int* argc, char*** argv) {
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  arguments = Utf8ArgumentsOf(GetCommandLineW());
  // Without a command line to split, the C runtime's arguments are all there is.
  if (arguments.empty()) return;
  pointers.clear();
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();
}

}  // namespace pqv::tool
