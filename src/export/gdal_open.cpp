/*
 * Makes GDAL ready, opens a data source read-only, and turns a failed open into a message.
 */
#include "export/gdal_open.h"

#include "core/language_text.h"

#include <cpl_error.h>

#include "export/gdal_runtime.h"

namespace pqv {

GdalDataset OpenVector(const std::string& path, const char* const* drivers,
                       const char* const* open_options, std::string* error) {
  StartGdal();
  // Without this, an older error's words could end up in the message below.
  CPLErrorReset();
  GdalDataset dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers,
                                        open_options, nullptr));
  if (!dataset) {
    *error = WithGdalError(Speak({"cannot read %1", "无法读取 %1"}, {path}));
  }
  return dataset;
}

}  // namespace pqv
