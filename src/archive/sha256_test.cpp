/*
 * Compares Sha256Hex with fixed digests for inputs from empty to a million bytes, then checks that
 * a Sha256 object fed in pieces agrees with it and can be used again.
 */
#include "archive/sha256.h"

#include <gtest/gtest.h>

namespace pqv::archive {
namespace {

TEST(Sha256, GivesTheStandardDigests) {
  struct Case {
    std::string bytes;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters, or a failure would print the million-byte input.
    SCOPED_TRACE(c.bytes.substr(0, 20));
    EXPECT_EQ(Sha256Hex(c.bytes), c.digest);
  }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWholeAndTheHashStartsAgainAfterwards) {
  // The length 5 keeps the leading NUL, which would otherwise end the literal at once and leave it
  // empty.
  const std::string bytes = std::string("\x00\x02\r\n\xff", 5) + std::string(300, 'x');
  Sha256 hash;
  for (char byte : bytes) hash.Add(std::string_view(&byte, 1));
  EXPECT_EQ(hash.HexDigest(), Sha256Hex(bytes));
  // A digest equal to that of "abc" alone shows that nothing of the earlier bytes remains.
  hash.Add("abc");
  EXPECT_EQ(hash.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace pqv::archive
