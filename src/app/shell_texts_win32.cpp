/*
 * Supplies the dialogs' filter for Windows, where *.* also matches names without a dot.
 */
#include "app/shell_texts.h"

namespace pqv::text {

const char* const kFileFilter = "所有文件 (*.*)";

}  // namespace pqv::text
