#include "core/file_size_signal.h"

namespace pqv {

void IgnoreFileSizeSignal() {}

}  // namespace pqv
