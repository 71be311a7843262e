// A file opened through one of GDAL's vector drivers, for reading.
#pragma once

#include <string>

#include "export/gdal_handles.h"

namespace pqv {

// Null with *error (GDAL's words after the file's name) when no driver of the
// list takes the file.
GdalDataset OpenVector(const std::string& path, const char* const* drivers,
                       const char* const* open_options, std::string* error);

}  // namespace pqv
