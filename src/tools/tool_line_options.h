// The line-setting options that the transfer commands of pqv120-cli share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/comm_settings.h"

namespace pqv::cli {

enum class LineOption {
  kNotOne,  // args[*i] is not a line-setting option
  kTaken,   // taken into the settings; *i stands on its value
  kBad,     // a line-setting option with a missing or bad value; see *error
};

// Looks at args[*i]; when it is one of --port, --baud, --databits, --stopbits,
// --parity, --protocol, --timeout or --delay, stores its value (args[*i + 1])
// into *settings as the stored index and moves *i onto the value.
LineOption TakeLineOption(const std::vector<std::string>& args, std::size_t* i, CommSettings* settings,
                          std::string* error);

// Help text for these options, one per line, with their defaults.
extern const char kLineOptionsUsage[];

}  // namespace pqv::cli
