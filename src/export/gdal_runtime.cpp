/*
 * Prepares GDAL once per process and words its failures. StartGdal finds data folders beside the
 * program, hands them to GDAL and PROJ, and then registers the drivers; the message helpers append
 * GDAL's last or given error text to a caller's message.
 */
#include "export/gdal_runtime.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <filesystem>
#include <mutex>

#include "core/language_text.h"
#include "core/program_folder.h"

namespace pqv {
namespace {

// GDAL takes file names in UTF-8 on every platform.
std::string Utf8(const std::filesystem::path& path) {
  std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

ShippedGdalData FindShippedGdalData(const std::string& program_folder) {
  namespace fs = std::filesystem;
  ShippedGdalData found;
  if (program_folder.empty()) return found;
  // With an error code given, exists() returns false instead of throwing, so a folder that cannot
  // be looked into counts as not shipped.
  std::error_code ignored;
  const fs::path folder(std::u8string(program_folder.begin(), program_folder.end()));
  if (fs::exists(folder / "gdal-data" / "header.dxf", ignored)) found.gdal_data = Utf8(folder / "gdal-data");
  if (fs::exists(folder / "proj" / "proj.db", ignored)) found.proj = Utf8(folder / "proj");
  return found;
}

void StartGdal() {
  static std::once_flag once;
  std::call_once(once, [] {
    const ShippedGdalData shipped = FindShippedGdalData(ProgramFolder());
    if (!shipped.gdal_data.empty()) CPLSetConfigOption("GDAL_DATA", shipped.gdal_data.c_str());
    if (!shipped.proj.empty()) {
      // The list ends at the null pointer.
      const char* const paths[] = {shipped.proj.c_str(), nullptr};
      OSRSetPROJSearchPaths(paths);
    }
    // Silences printing only: GDAL still records the last error, which LastGdalError reads.
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
  });
}

std::string LastGdalError() { return CPLGetLastErrorMsg(); }

std::string WithGdalError(std::string message) { return WithGdalError(std::move(message), LastGdalError()); }

std::string WithGdalError(std::string message, const std::string& gdal) {
  return gdal.empty() ? message : message + Speak({"\nSystem message: %1", "\n系统信息: %1"}, {gdal});
}

}  // namespace pqv
