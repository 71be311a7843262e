// The sub-commands of pqv120-sim; each lives in its own sim_<name>.cpp.
#pragma once

#include "tools/tool_subcommands.h"

namespace pqv::sim {

using Args = tool::Args;

int RunSimDownload(const Args& args);  // sim_download.cpp
int RunSimUpload(const Args& args);    // sim_upload.cpp
int RunSimServe(const Args& args);     // sim_serve.cpp

}  // namespace pqv::sim
