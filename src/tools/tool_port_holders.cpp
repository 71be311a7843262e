#include "tools/tool_port_holders.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pqv::sim {

std::vector<int> ProcessesHolding(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<int> holders;
  std::error_code error;
  const fs::path device = fs::weakly_canonical(path, error);
  const int self = static_cast<int>(getpid());
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::stoi(name);
    if (pid == self) continue;
    std::error_code unreadable;  // another user's process, or one that just ended
    for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", unreadable)) {
      std::error_code gone;
      if (fs::read_symlink(fd.path(), gone) == device) {
        holders.push_back(pid);
        break;
      }
    }
  }
  return holders;
}

ProcessFate FateOf(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields follow the command name in parentheses, which may hold blanks:
  // state (3), ..., flags (9), ..., exit_code (52).
  const std::size_t name_end = text.rfind(')');
  if (name_end == std::string::npos) return {};
  std::istringstream fields(text.substr(name_end + 1));
  std::vector<std::string> after_name;  // from field 3 on
  for (std::string field; fields >> field;) after_name.push_back(field);
  if (after_name.size() < 50) return {};
  constexpr unsigned long kExiting = 0x4;  // PF_EXITING: set as the process begins to end
  const char state = after_name[0][0];
  const unsigned long flags = std::stoul(after_name[6]);
  if (state != 'Z' && state != 'X' && (flags & kExiting) == 0) return {ProcessFate::kRunning, 0};
  const int exit_code = std::stoi(after_name[49]);  // as waitpid reports it
  return {ProcessFate::kEnded, exit_code & 0x7f};
}

}  // namespace pqv::sim
