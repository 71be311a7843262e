// Fills the file system a folder is on (a small one the test mounted) until
// it takes no more, with a file "filler" in that folder, to be removed for
// room again.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pqv::test {

inline void FillFileSystem(const std::string& folder) {
  std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
  ASSERT_TRUE(filler);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

}  // namespace pqv::test
