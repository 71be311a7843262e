// A point's height, or none: a std::optional<double> in the eight bytes of
// the double, "none" being NaN, which no reading gives a point (a height
// that is not a finite number refuses its point). Reads like the optional.
#pragma once

#include <limits>
#include <optional>

namespace pqv {

class OptionalHeight {
 public:
  constexpr OptionalHeight() noexcept = default;
  constexpr OptionalHeight(std::nullopt_t) noexcept {}          // NOLINT: as the optional converts
  constexpr OptionalHeight(double metres) noexcept : metres_(metres) {}  // NOLINT; NaN is none
  constexpr OptionalHeight(const std::optional<double>& metres) noexcept  // NOLINT
      : metres_(metres ? *metres : kNone) {}

  constexpr bool has_value() const noexcept { return metres_ == metres_; }
  constexpr explicit operator bool() const noexcept { return has_value(); }
  constexpr double operator*() const noexcept { return metres_; }
  constexpr double value_or(double otherwise) const noexcept { return has_value() ? metres_ : otherwise; }
  double value() const { return std::optional<double>(*this).value(); }
  constexpr void reset() noexcept { metres_ = kNone; }
  constexpr operator std::optional<double>() const noexcept {  // NOLINT
    return has_value() ? std::optional<double>(metres_) : std::nullopt;
  }

  friend constexpr bool operator==(const OptionalHeight& a, const OptionalHeight& b) noexcept {
    return a.has_value() == b.has_value() && (!a.has_value() || a.metres_ == b.metres_);
  }
  friend constexpr bool operator==(const OptionalHeight& a, std::nullopt_t) noexcept { return !a; }

 private:
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  double metres_ = kNone;
};

static_assert(sizeof(OptionalHeight) == sizeof(double));

}  // namespace pqv
