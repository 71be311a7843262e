#include "app/shell_texts.h"

namespace pqv::text {

// "*.*" would hide every file without a dot in its name.
const char* const kFileFilter = "所有文件 (*)";

}  // namespace pqv::text
