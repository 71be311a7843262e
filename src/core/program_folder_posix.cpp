/*
 * Follows the /proc/self/exe link to the running binary and gives its parent folder; a link that
 * cannot be read gives "".
 */
#include <filesystem>
#include <string>

#include "core/program_folder.h"

namespace pqv {

std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace pqv
