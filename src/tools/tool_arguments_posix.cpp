#include "tools/tool_arguments.h"

namespace pqv::tool {

// The bytes as the shell passed them: a UTF-8 system passes UTF-8, and a file
// named in other bytes is still found by those bytes.
void TakeUtf8Arguments(int*, char***) {}

}  // namespace pqv::tool
