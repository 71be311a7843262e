#include "points/point_text.h"

#include <cstring>
#include <ostream>

namespace pqv {

template <size_t kBytes>
char* BasicPointText<kBytes>::Heap() const noexcept {
  char* block;
  std::memcpy(&block, raw_.data(), sizeof block);
  return block;
}

template <size_t kBytes>
const char* BasicPointText<kBytes>::data() const noexcept {
  return InPlace() ? reinterpret_cast<const char*>(raw_.data() + 1) : Heap() + sizeof(size_t);
}

template <size_t kBytes>
size_t BasicPointText<kBytes>::size() const noexcept {
  if (InPlace()) return raw_[0] >> 1;
  size_t size;
  std::memcpy(&size, Heap(), sizeof size);
  return size;
}

template <size_t kBytes>
void BasicPointText<kBytes>::Set(std::string_view bytes) {
  raw_ = {};
  if (bytes.size() <= kInPlace) {
    raw_[0] = static_cast<unsigned char>(bytes.size() << 1 | kInPlaceTag);
    if (!bytes.empty()) std::memcpy(raw_.data() + 1, bytes.data(), bytes.size());
    return;
  }
  char* block = new char[sizeof(size_t) + bytes.size()];
  const size_t size = bytes.size();
  std::memcpy(block, &size, sizeof size);
  std::memcpy(block + sizeof size, bytes.data(), size);
  std::memcpy(raw_.data(), &block, sizeof block);
}

template <size_t kBytes>
void BasicPointText<kBytes>::Release() noexcept {
  if (!InPlace()) delete[] Heap();
}

template <size_t kBytes>
BasicPointText<kBytes>& BasicPointText<kBytes>::operator=(const BasicPointText& other) {
  if (this != &other) *this = other.view();
  return *this;
}

template <size_t kBytes>
BasicPointText<kBytes>& BasicPointText<kBytes>::operator=(BasicPointText&& other) noexcept {
  if (this != &other) {
    Release();
    raw_ = other.raw_;
    other.raw_ = BasicPointText().raw_;
  }
  return *this;
}

template <size_t kBytes>
BasicPointText<kBytes>& BasicPointText<kBytes>::operator=(std::string_view bytes) {
  // The bytes may be this text's own: copy them before letting go of them.
  BasicPointText copy(bytes);
  return *this = std::move(copy);
}

template class BasicPointText<8>;
template class BasicPointText<16>;

std::string JoinText(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

std::ostream& WriteText(std::ostream& out, std::string_view text) { return out << text; }

}  // namespace pqv
