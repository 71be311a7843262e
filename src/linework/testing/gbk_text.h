// Test texts written in UTF-8 in the source, as the code page 936 bytes the
// program holds; ASCII (line ends included) stays as it is.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/utf8_text.h"

namespace pqv::test {

inline std::string Gbk(const std::string& utf8) {
  std::string bytes, run;
  auto flush = [&] {
    std::string converted;
    EXPECT_TRUE(Utf8ToCp936(run, &converted)) << run;
    bytes += converted;
    run.clear();
  };
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) < 0x80) {
      flush();
      bytes += c;
    } else {
      run += c;
    }
  }
  flush();
  return bytes;
}

}  // namespace pqv::test
