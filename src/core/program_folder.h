// Where the running program lies: for the files shipped beside it.
#pragma once

#include <string>

namespace pqv {

// The folder of the running program in UTF-8 ("" when it cannot be told).
std::string ProgramFolder();

}  // namespace pqv
