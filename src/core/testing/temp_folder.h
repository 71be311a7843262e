// A folder of the test's own, removed with everything in it at the end, with
// helpers to fill it with files and symbolic links (fake /dev and /sys trees,
// a home folder).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace pqv::test {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::string candidate = ::testing::TempDir() + "pqv120-" + std::to_string(random());
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
    EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes a file (and the folders above it).
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = *this / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Makes a folder (and the folders above it).
  void MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(*this / relative);
  }
  // Makes relative a symbolic link with the given target, as it is written.
  void Link(const std::string& relative, const std::string& target) const {
    std::filesystem::path link = *this / relative;
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
  }
  // The same where the platform makes symbolic links (not under wine): false
  // where it does not, for the tests to pass over what needs one.
  bool TryLink(const std::string& relative, const std::string& target) const {
    std::filesystem::path link = *this / relative;
    std::error_code failed;
    std::filesystem::create_directories(link.parent_path(), failed);
    std::filesystem::create_symlink(target, link, failed);
    return !failed;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream file(*this / relative, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

 private:
  std::string path_;
};

}  // namespace pqv::test
