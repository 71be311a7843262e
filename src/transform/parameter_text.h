// Numbers of the parameters as text: exactly (shortest text that reads back
// to the same double) for files and PROJ, and as a surveyor reads an angle.
#pragma once

#include <string>
#include <string_view>

namespace pqv {

// The shortest decimal text that reads back to value, independent of the locale.
std::string ExactText(double value);
// Reads all of text as a finite number; false when it is not one.
bool ReadExact(std::string_view text, double* value);

// Degrees as d°mm'ss.sss" (a sign in front when negative), seconds rounded
// to three decimals and carried into the minutes and degrees.
std::string DegreesMinutesSeconds(double degrees);

}  // namespace pqv
