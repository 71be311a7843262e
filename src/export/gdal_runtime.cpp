#include "export/gdal_runtime.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <filesystem>
#include <mutex>

namespace pqv {
namespace {

// GDAL takes file names in UTF-8 on every platform.
std::string Utf8(const std::filesystem::path& path) {
  std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

void StartGdal() {
  static std::once_flag once;
  std::call_once(once, [] {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const std::string utf8_folder = ProgramFolder();
    const fs::path folder(std::u8string(utf8_folder.begin(), utf8_folder.end()));
    if (!folder.empty()) {
      const fs::path gdal_data = folder / "gdal-data";
      if (fs::exists(gdal_data / "header.dxf", ignored)) {
        CPLSetConfigOption("GDAL_DATA", Utf8(gdal_data).c_str());
      }
      const fs::path proj = folder / "proj";
      if (fs::exists(proj / "proj.db", ignored)) {
        const std::string proj_path = Utf8(proj);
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
