#include "export/gdal_runtime.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <filesystem>
#include <mutex>

namespace pqv {

void StartGdal() {
  static std::once_flag once;
  std::call_once(once, [] {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path folder = ProgramFolder();
    if (!folder.empty()) {
      const fs::path gdal_data = folder / "gdal-data";
      if (fs::exists(gdal_data / "header.dxf", ignored)) {
        CPLSetConfigOption("GDAL_DATA", gdal_data.string().c_str());
      }
      const fs::path proj = folder / "proj";
      if (fs::exists(proj / "proj.db", ignored)) {
        const std::string proj_path = proj.string();
        const char* const paths[] = {proj_path.c_str(), nullptr};
        OSRSetPROJSearchPaths(paths);
      }
    }
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
  });
}

std::string LastGdalError() { return CPLGetLastErrorMsg(); }

}  // namespace pqv
