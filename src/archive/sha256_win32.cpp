/*
 * Implements Sha256 on CNG. A process-wide provider creates the hash objects, and each State owns
 * one at a time. Add feeds that object in pieces, and HexDigest finishes it and puts a fresh one
 * in its place.
 */
#include <windows.h>
#include <bcrypt.h>

#include "archive/sha256.h"

namespace pqv::archive {

namespace {

// Opened once and shared: the provider serves every thread's hashes.
BCRYPT_ALG_HANDLE Sha256Provider() {
  // A local static is initialised once even when several threads arrive together.
  static const BCRYPT_ALG_HANDLE provider = [] {
    BCRYPT_ALG_HANDLE opened = nullptr;
    BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    return opened;
  }();
  return provider;
}

}  // namespace

struct Sha256::State {
  BCRYPT_HASH_HANDLE hash = nullptr;
  State() { Begin(); }
  ~State() {
    if (hash) BCryptDestroyHash(hash);
  }
  void Begin() { BCryptCreateHash(Sha256Provider(), &hash, nullptr, 0, nullptr, 0, 0); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
  // BCryptHashData takes at most 4 GiB at a time.
  constexpr std::size_t kMost = 1u << 30;
  // The length parameter is a 32-bit ULONG, hence pieces of at most 1 GiB: 2.5 GiB goes in as 1, 1
  // and 0.5. Empty input makes no call.
  while (!bytes.empty()) {
    const std::size_t part = bytes.size() < kMost ? bytes.size() : kMost;
    BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                   static_cast<ULONG>(part), 0);
    bytes.remove_prefix(part);
  }
}

std::string Sha256::HexDigest() {
  unsigned char digest[32];
  BCryptFinishHash(state_->hash, digest, sizeof digest, 0);
  // A hash object created without the reusable flag cannot take data after it is finished, so it
  // is replaced.
  BCryptDestroyHash(state_->hash);
  state_->Begin();
  return HexOf(digest, sizeof digest);
}

}  // namespace pqv::archive
