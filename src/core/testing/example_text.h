// The bytes of a file of examples/, for the tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace pqv::test {

inline std::string ExampleText(const std::string& name) {
  std::ifstream file(std::string(PQV120_EXAMPLES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace pqv::test
