/*
 * Keeps short texts inside the record and long ones in a counted heap block, and lets equal long
 * texts share a block through a small ring of recent ones. Reads ask InPlace() which form the
 * record has. A copy adds a holder, Release() takes one away, and both copying assignments build
 * the new text first and then move it in.
 */
#include "points/point_text.h"

#include <atomic>
#include <cstring>
#include <new>
#include <ostream>

namespace pqv {

template <size_t kBytes>
struct BasicPointText<kBytes>::Block {
  // Starts at 1 for the maker; the Release() that finds 1 frees the block.
  std::atomic<size_t> holders;
  size_t size;
  char* bytes() { return reinterpret_cast<char*>(this + 1); }
};

template <size_t kBytes>
typename BasicPointText<kBytes>::Block* BasicPointText<kBytes>::Heap() const noexcept {
  Block* block;
  std::memcpy(&block, raw_.data(), sizeof block);
  return block;
}

template <size_t kBytes>
BasicPointText<kBytes>::BasicPointText(const BasicPointText& other) noexcept : raw_(other.raw_) {
  if (!InPlace()) Heap()->holders.fetch_add(1, std::memory_order_relaxed);
}

template <size_t kBytes>
const char* BasicPointText<kBytes>::data() const noexcept {
  return InPlace() ? reinterpret_cast<const char*>(raw_.data() + 1) : Heap()->bytes();
}

template <size_t kBytes>
size_t BasicPointText<kBytes>::size() const noexcept {
  return InPlace() ? raw_[0] >> 1 : Heap()->size;
}

template <size_t kBytes>
void BasicPointText<kBytes>::Set(std::string_view bytes) {
  // Overwrites the record without Release(), so it is only for a text that holds no block yet, as
  // in the constructor.
  raw_ = {};
  if (bytes.size() <= kInPlace) {
    // Size 3 is kept as 3 << 1 | 1 = 7, and size() gets it back as 7 >> 1.
    raw_[0] = static_cast<unsigned char>(bytes.size() << 1 | kInPlaceTag);
    if (!bytes.empty()) std::memcpy(raw_.data() + 1, bytes.data(), bytes.size());
    return;
  }
  static_assert(alignof(Block) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  Block* block = new (new char[sizeof(Block) + bytes.size()]) Block{{1}, bytes.size()};
  std::memcpy(block->bytes(), bytes.data(), bytes.size());
  std::memcpy(raw_.data(), &block, sizeof block);
}

template <size_t kBytes>
void BasicPointText<kBytes>::Release() noexcept {
  if (InPlace()) return;
  Block* block = Heap();
  if (block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~Block();
    delete[] reinterpret_cast<char*>(block);
  }
}

template <size_t kBytes>
BasicPointText<kBytes>& BasicPointText<kBytes>::operator=(const BasicPointText& other) {
  // Takes hold of the other's block before this one's is released, so self-assignment cannot free
  // it.
  BasicPointText copy(other);
  return *this = std::move(copy);
}

template <size_t kBytes>
BasicPointText<kBytes>& BasicPointText<kBytes>::operator=(BasicPointText&& other) noexcept {
  if (this != &other) {
    Release();
    raw_ = other.raw_;
    // Leaves the other empty and in place, so its destructor does not release the block taken over
    // here.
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

PointText RecentTexts::Take(std::string_view bytes) {
  // A short text has no block to share, so it displaces nothing.
  if (bytes.size() <= PointText::kInPlace) return bytes;
  for (const PointText& text : recent_) {
    if (text == bytes) return text;
  }
  PointText& made = recent_[next_];
  // Goes round from 7 to 0, so the oldest text gives way.
  next_ = (next_ + 1) % recent_.size();
  made = bytes;
  return made;
}

std::string JoinText(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

std::ostream& WriteText(std::ostream& out, std::string_view text) { return out << text; }

}  // namespace pqv
