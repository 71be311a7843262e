// ORTIQ coordinates from TQX200/250 data (command 32782).
#pragma once

#include <string_view>

#include "convert/conversion_result.h"

namespace pqv {

// One ORTIQ line for every 08TP, 08KI and 02TP record of the CR line walk;
// every other line is passed over. "转换失败" when there is none.
ConversionResult ConvertTqx250Coordinates(std::string_view text);

}  // namespace pqv
