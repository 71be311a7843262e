// How the settings dialog reads the number typed into one of its edit boxes when
// OK is pressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pqv {

enum class DialogIntegerKind { kSigned, kUnsigned };

// Reads the first 31 characters of the text: optional blanks or tabs, an optional
// sign ('-' only for kSigned), decimal digits, optional blanks or tabs, and nothing
// else. A value of 0 counts only when written with a leading '0' ("0", " 00"),
// not as "+0" or "-0". Empty when the text is not such a number. The value is
// exact, also beyond 32 bits (clamped far outside every range the dialog checks),
// so that a range check refuses it instead of seeing it wrapped around.
std::optional<std::int64_t> ReadDialogInteger(std::string_view text, DialogIntegerKind kind);

}  // namespace pqv
