/*
 * Implements Sha256 on an OpenSSL digest context, which State owns from construction to
 * destruction. The constructor starts the digest, Add feeds it, and HexDigest finishes and
 * restarts it.
 */
#include <openssl/evp.h>

#include "archive/sha256.h"

namespace pqv::archive {

struct Sha256::State {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
  EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(state_->context, digest, &size);
  // A finished context takes no more data until it is initialised again, so this lets Add follow
  // HexDigest.
  EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr);
  return HexOf(digest, size);
}

}  // namespace pqv::archive
