// The archive's own SHA-256 beside OpenSSL's, on every length around the
// block's edges and on bytes of every value, whole and in pieces.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "archive/sha256.h"

namespace pqv::archive {
namespace {

std::string OpenSslSha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  return HexOf(digest, size);
}

TEST(Sha256, AgreesWithOpenSsl) {
  std::string bytes;
  std::uint32_t seed = 12345;
  Sha256 pieces;
  for (std::size_t length = 0; length <= 300; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Sha256Hex(bytes), OpenSslSha256Hex(bytes));
    // The same bytes in pieces of 1 to 70.
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = std::min<std::size_t>(bytes.size() - at, 1 + (length + at) % 70);
      pieces.Add(std::string_view(bytes).substr(at, piece));
      at += piece;
    }
    EXPECT_EQ(pieces.HexDigest(), OpenSslSha256Hex(bytes));
    seed = seed * 1103515245u + 12345u;
    bytes += static_cast<char>(seed >> 16);
  }
  const std::string large(3 * 1024 * 1024 + 17, '\xa5');
  EXPECT_EQ(Sha256Hex(large), OpenSslSha256Hex(large));
}

}  // namespace
}  // namespace pqv::archive
