// Points from a CSV file as spreadsheets and survey programs write it: the
// columns named by a header (English or Chinese, in UTF-8 or code page 936)
// or given by their place; commas, or semicolons with decimal commas.
#pragma once

#include <string>

#include "export/point_import.h"

namespace pqv {

ImportResult ImportCsv(const std::string& path, const ImportOptions& options);

}  // namespace pqv
