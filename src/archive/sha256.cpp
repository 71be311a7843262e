/*
 * Computes SHA-256 over bytes that may come in pieces. Add fills a 64-byte block and compresses it
 * whenever it is full; HexDigest pads the last block, compresses it, and resets the state, so the
 * object can then hash a new message. Sha256Hex does both for bytes already at hand.
 */
#include "archive/sha256.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace pqv::archive {
namespace {

constexpr std::array<std::uint32_t, 64> kRounds = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kStart = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined.
constexpr std::uint32_t Rotated(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

// FIPS 180-4: the eight words of the hash, the block being filled and the
// count of bytes added.
struct Sha256::State {
  std::array<std::uint32_t, 8> words = kStart;
  unsigned char block[64] = {};
  std::size_t filled = 0;
  std::uint64_t length = 0;

  // Mixes the full block into words and empties it, which Add and HexDigest rely on to go on
  // filling from 0.
  void Compress() {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      // Bytes are read with the highest first, whatever the machine's own order. They are widened
      // before the shift because a promoted int could overflow at 24.
      w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
             std::uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = Rotated(w[i - 15], 7) ^ Rotated(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = Rotated(w[i - 2], 17) ^ Rotated(w[i - 2], 19) ^ (w[i - 2] >> 10);
      // Unsigned sums wrap modulo 2^32, as the algorithm requires.
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = words[0], b = words[1], c = words[2], d = words[3];
    std::uint32_t e = words[4], f = words[5], g = words[6], h = words[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t t1 = h + (Rotated(e, 6) ^ Rotated(e, 11) ^ Rotated(e, 25)) + ((e & f) ^ (~e & g)) +
                               kRounds[static_cast<std::size_t>(i)] + w[i];
      const std::uint32_t t2 = (Rotated(a, 2) ^ Rotated(a, 13) ^ Rotated(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The commas run left to right, so each variable takes its neighbour's old value before that
      // one is overwritten.
      h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    const std::uint32_t result[8] = {a, b, c, d, e, f, g, h};
    for (std::size_t i = 0; i < 8; ++i) words[i] += result[i];
    filled = 0;
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
  State& s = *state_;
  s.length += bytes.size();
  while (!bytes.empty()) {
    // With an empty block, 100 bytes are taken as 64, which are compressed, and then 36, which
    // wait for more.
    const std::size_t taken = std::min(bytes.size(), sizeof s.block - s.filled);
    std::memcpy(s.block + s.filled, bytes.data(), taken);
    s.filled += taken;
    bytes.remove_prefix(taken);
    if (s.filled == sizeof s.block) s.Compress();
  }
}

std::string Sha256::HexDigest() {
  State& s = *state_;
  const std::uint64_t bits = s.length * 8;
  // There is room for this byte, because Add never leaves a full block behind.
  s.block[s.filled++] = 0x80;
  // The last 8 bytes of the block hold the length. A message of 55 bytes reaches 56 here and fits
  // in one block; one of 56 reaches 57 and needs a second, which Compress starts at 0.
  if (s.filled > 56) {
    std::memset(s.block + s.filled, 0, sizeof s.block - s.filled);
    s.Compress();
  }
  std::memset(s.block + s.filled, 0, 56 - s.filled);
  // The length in bits, highest byte first.
  for (int i = 0; i < 8; ++i) s.block[56 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  s.Compress();
  unsigned char digest[32];
  // Each word gives four bytes, highest first: byte 5 comes from word 1, shifted right by 16.
  for (std::size_t i = 0; i < 32; ++i) digest[i] = static_cast<unsigned char>(s.words[i / 4] >> (24 - 8 * (i % 4)));
  *state_ = State{};
  return HexOf(digest, sizeof digest);
}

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
    // The high half comes first, so the byte 0xaf becomes "af".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace pqv::archive
