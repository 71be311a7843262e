/*
 * Holds the parts of the hash that do not depend on the platform: hashing one whole buffer, and
 * the hex text that Sha256::HexDigest returns.
 */
#include "archive/sha256.h"

namespace pqv::archive {

std::string Sha256Hex(std::string_view bytes) {
  Sha256 hash;
  hash.Add(bytes);
  return hash.HexDigest();
}

std::string HexOf(const unsigned char* digest, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: 0xba gives "b", then "a".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace pqv::archive
