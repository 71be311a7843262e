// The number token of the TQX100 coordinate stream.
#pragma once

#include <string>

namespace pqv {

// A length in metres as the TQX100 takes it: "-" for a negative value, "+"
// otherwise (also for minus zero), then the magnitude in whole millimetres with
// at least nine digits, zeros in front. The millimetres are rounded on the
// value's decimal digits, a half rounding up, so 0.0025 gives +000000003 where
// the binary product 2.5 would round to even. A value of more than nine
// millimetre digits gives a longer token; nothing is cut.
std::string FormatCoordinate(double metres);

}  // namespace pqv
