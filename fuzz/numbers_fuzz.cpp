// Number reading and writing against the C library in the "C" locale, while
// the process runs in a locale with a decimal comma where one is installed:
// ParseDouble is strtod, ParseInteger strtoll, FormatFixed and FormatInteger
// are printf, for any bytes and any count of decimals.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "fuzz_check.h"

namespace {

locale_t c_locale;

std::string Printf(const char* format, auto... values) {
  locale_t previous = uselocale(c_locale);
  int n = std::snprintf(nullptr, 0, format, values...);
  std::string out(static_cast<std::size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, format, values...);
  uselocale(previous);
  return out;
}

bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  for (const char* comma_locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_ALL, comma_locale)) break;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string terminated(text);  // strtod stops at a zero byte, as ParseDouble must

  char* end = nullptr;
  const double expected = strtod_l(terminated.c_str(), &end, c_locale);
  const double got = ParseDouble(text);
  // Without any number both read plus zero, whatever sign stood in front.
  if (end == terminated.c_str()) {
    FUZZ_CHECK(got == 0 && !std::signbit(got), text);
  } else {
    FUZZ_CHECK(SameDouble(got, expected), terminated + (" -> " + Printf("%a", got) + " strtod " + Printf("%a", expected)));
  }

  const long long integer = strtoll_l(terminated.c_str(), nullptr, 10, c_locale);
  FUZZ_CHECK(ParseInteger(text) == integer, text);
  FUZZ_CHECK(FormatInteger(integer) == Printf("%lld", integer), text);

  // The first byte picks the decimals, the next eight the value's bits.
  if (size >= 9) {
    const int decimals = data[0] % 24;
    double value;
    std::memcpy(&value, data + 1, sizeof value);
    FUZZ_CHECK(FormatFixed(value, decimals) == Printf("%.*f", decimals, value), Printf("%a", value));
    FUZZ_CHECK(FormatFixed(got, decimals) == Printf("%.*f", decimals, got), text);
  }
  return 0;
}
