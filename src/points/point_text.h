// A point's name, code or code words: bytes in a small record. A large text
// holds millions of points, most with names and codes of a few bytes, so the
// bytes stay in place up to the record's size less one, and only a longer
// text takes a block of its own. The bytes never change once made, so copies
// share the block (counted, as a shared_ptr counts): a code that a million
// points carry is kept once (see RecentTexts). Reads like a std::string_view
// of its bytes.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace pqv {

// The tag byte is the pointer's lowest byte, so the layout needs the lowest
// byte first, as on every system the program is built for.
static_assert(std::endian::native == std::endian::little, "PointText keeps its tag in a pointer's lowest byte");

template <size_t kBytes>
class BasicPointText {
  static_assert(kBytes >= sizeof(void*), "room for the pointer, whose lowest byte is the tag");

 public:
  static constexpr size_t kInPlace = kBytes - 1;

  constexpr BasicPointText() noexcept : raw_{} { raw_[0] = kInPlaceTag; }
  BasicPointText(std::string_view bytes) : raw_{} { Set(bytes); }  // NOLINT: as a string converts
  BasicPointText(const std::string& bytes) : BasicPointText(std::string_view(bytes)) {}  // NOLINT
  BasicPointText(const char* bytes) : BasicPointText(std::string_view(bytes)) {}          // NOLINT
  BasicPointText(const BasicPointText& other) noexcept;
  BasicPointText(BasicPointText&& other) noexcept : raw_(other.raw_) { other.raw_ = BasicPointText().raw_; }
  ~BasicPointText() { Release(); }

  BasicPointText& operator=(const BasicPointText& other);
  BasicPointText& operator=(BasicPointText&& other) noexcept;
  BasicPointText& operator=(std::string_view bytes);
  BasicPointText& operator=(const std::string& bytes) { return *this = std::string_view(bytes); }
  BasicPointText& operator=(const char* bytes) { return *this = std::string_view(bytes); }

  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  operator std::string() const { return std::string(view()); }   // NOLINT
  std::string str() const { return std::string(view()); }

  const char* data() const noexcept;
  size_t size() const noexcept;
  bool empty() const noexcept { return size() == 0; }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  char operator[](size_t i) const noexcept { return data()[i]; }
  char front() const noexcept { return *data(); }
  char back() const noexcept { return data()[size() - 1]; }
  size_t find(std::string_view what, size_t from = 0) const noexcept { return view().find(what, from); }
  size_t find(char what, size_t from = 0) const noexcept { return view().find(what, from); }
  std::string_view substr(size_t from, size_t count = std::string_view::npos) const {
    return view().substr(from, count);
  }
  void clear() { *this = BasicPointText(); }

  // Compared as bytes with each kind of text, without making one of the other.
  friend bool operator==(const BasicPointText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const BasicPointText& a, const char* b) noexcept { return a.view() == b; }
  friend bool operator==(const BasicPointText& a, const std::string& b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const BasicPointText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::strong_ordering operator<=>(const BasicPointText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const BasicPointText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }

 private:
  // In place: the tag byte, the first, holds the size, shifted, with its
  // lowest bit set; the bytes follow it. On the heap: the first bytes are the
  // pointer to a Block, then the bytes; new[] aligns it, so the pointer's
  // lowest bit, in the tag byte, is clear.
  struct Block;
  static constexpr unsigned char kInPlaceTag = 1;

  bool InPlace() const noexcept { return (raw_[0] & 1) != 0; }
  Block* Heap() const noexcept;
  void Set(std::string_view bytes);
  void Release() noexcept;

  std::array<unsigned char, kBytes> raw_;
};

extern template class BasicPointText<8>;
extern template class BasicPointText<16>;

// Codes and code words: up to seven bytes in place, and the longer ones
// mostly shared, as a survey repeats its codes.
using PointText = BasicPointText<8>;
// Names, which are longer, and distinct: up to fifteen bytes in place.
using PointName = BasicPointText<16>;
static_assert(sizeof(PointText) == 8 && sizeof(PointName) == 16);

// The few texts made last, for a reader to give the next point the same
// block where its code is one of them.
class RecentTexts {
 public:
  PointText Take(std::string_view bytes);

 private:
  std::array<PointText, 8> recent_;
  size_t next_ = 0;  // the one to give way to the next new text
};

template <size_t A, size_t B>
bool operator==(const BasicPointText<A>& a, const BasicPointText<B>& b) noexcept {
  return a.view() == b.view();
}
template <size_t A, size_t B>
std::strong_ordering operator<=>(const BasicPointText<A>& a, const BasicPointText<B>& b) noexcept {
  return a.view() <=> b.view();
}

std::string JoinText(std::string_view a, std::string_view b);
template <size_t N>
std::string operator+(const BasicPointText<N>& a, std::string_view b) { return JoinText(a, b); }
template <size_t N>
std::string operator+(std::string_view a, const BasicPointText<N>& b) { return JoinText(a, b); }
template <size_t N>
std::string operator+(const BasicPointText<N>& a, const char* b) { return JoinText(a, b); }
template <size_t N>
std::string operator+(const char* a, const BasicPointText<N>& b) { return JoinText(a, b); }
template <size_t N>
std::string operator+(const BasicPointText<N>& a, const std::string& b) { return JoinText(a, b); }
template <size_t N>
std::string operator+(const std::string& a, const BasicPointText<N>& b) { return JoinText(a, b); }
template <size_t A, size_t B>
std::string operator+(const BasicPointText<A>& a, const BasicPointText<B>& b) { return JoinText(a, b); }

std::ostream& WriteText(std::ostream& out, std::string_view text);
template <size_t N>
std::ostream& operator<<(std::ostream& out, const BasicPointText<N>& text) {
  return WriteText(out, text);
}

}  // namespace pqv

template <size_t N>
struct std::hash<pqv::BasicPointText<N>> {
  size_t operator()(const pqv::BasicPointText<N>& text) const noexcept {
    return std::hash<std::string_view>()(text.view());
  }
};
