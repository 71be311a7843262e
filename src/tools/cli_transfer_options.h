// The options download and upload share: the line settings (the desktop
// program's, until an option says otherwise), --yes and --no-archive (the
// archive switch of the user's settings, which the window sets, for one run).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/comm_settings.h"
#include "tools/tool_line_options.h"

namespace pqv::cli {

struct TransferOptions {
  TransferOptions();
  CommSettings settings;
  bool yes = false;
  bool archive = true;
};

// Takes args[*i] when it is one of the options above, as TakeLineOption does.
LineOption TakeTransferOption(const std::vector<std::string>& args, std::size_t* i, TransferOptions* options,
                              std::string* error);

}  // namespace pqv::cli
