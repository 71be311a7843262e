// The line-setting options that the transfer commands of pqv120-cli share.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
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

// Walks args: each line-setting option into *settings, each other argument
// to other, with its index (which other moves onto any value it takes). The
// first problem found, or "".
std::string TakeArguments(const std::vector<std::string>& args, CommSettings* settings,
                          const std::function<std::string(std::size_t* i)>& other);

// A line command's usage: head, the line options, tail.
void PrintLineCommandUsage(std::FILE* to, const std::string& head, const std::string& tail);

}  // namespace pqv::cli
