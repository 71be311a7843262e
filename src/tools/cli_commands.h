// The sub-commands of pqv120-cli; each lives in its own cli_<name>.cpp.
#pragma once

#include <string>
#include <vector>

namespace pqv::cli {

using Args = std::vector<std::string>;  // the arguments after the sub-command's name

// records [--describe] KIND [FILE]: the upload buffer a text gives, raw or described.
int RunRecords(const Args& args);

}  // namespace pqv::cli
