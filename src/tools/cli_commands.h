// The sub-commands of pqv120-cli; each lives in its own cli_<name>.cpp.
#pragma once

#include <string>
#include <vector>

namespace pqv::cli {

using Args = std::vector<std::string>;  // the arguments after the sub-command's name

int RunConvert(const Args& args);  // convert KIND [FILE]

}  // namespace pqv::cli
