// SHA-256 of bytes (FIPS 180-4), the program's own: the archive hashes
// little, and pqv120-cli starts faster without loading a crypto library.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pqv::archive {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::string_view bytes);
  // The digest of everything added, as 64 lower-case hex digits; the hash
  // starts again empty afterwards.
  std::string HexDigest();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string Sha256Hex(std::string_view bytes);

// 32 raw digest bytes as 64 lower-case hex digits.
std::string HexOf(const unsigned char* digest, std::size_t size);

}  // namespace pqv::archive
