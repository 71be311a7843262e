// Reading and writing numbers the way the instruments' text formats need them:
// the C library's strtod/strtol rules and printf's fixed formats, but always with
// a '.' as decimal mark whatever locale the process runs in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pqv {

// strtod rules: leading white space, optional sign, the longest numeric prefix
// (decimal, hexadecimal "0x", "inf", "nan"); 0 when nothing can be read.
double ParseDouble(std::string_view text);

// strtol rules for base 10: leading white space, optional sign, digits;
// 0 when there are none. Values beyond the range of int64 are clamped.
std::int64_t ParseInteger(std::string_view text);

// printf("%.<decimals>f", value) in the C locale: exact binary value, correctly
// rounded, "-0.000" for minus zero, "inf"/"nan" as printf writes them.
std::string FormatFixed(double value, int decimals);

// printf("%d", value).
std::string FormatInteger(std::int64_t value);

}  // namespace pqv
