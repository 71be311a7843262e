// Number fields that must really hold a number: the points model does not
// take an empty or wordy field for 0, as the conversions' reading does.
#pragma once

#include <optional>
#include <string_view>

namespace pqv {

// The number the field holds, spaces, tabs and a CR around it allowed: an
// optional sign, digits with at most one decimal point, an optional exponent.
// Nothing when the field is empty, holds anything else, or its number is too
// large to be finite (1e999).
std::optional<double> ReadNumberText(std::string_view field);

// True when the field holds nothing but spaces, tabs and CR.
bool IsBlankText(std::string_view field);

}  // namespace pqv
