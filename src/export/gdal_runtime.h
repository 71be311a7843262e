// GDAL made ready for the exports: its drivers registered, its messages kept
// off the terminal, and its data files (DXF's header.dxf and trailer.dxf,
// PROJ's proj.db) taken from beside the program when they are shipped there.
#pragma once

#include <string>

namespace pqv {

// Once per process; later calls do nothing. Looks for "gdal-data/header.dxf"
// and "proj/proj.db" in the folder of the running program and points GDAL and
// PROJ at them; where they are not, GDAL and PROJ keep the places of the
// system's installation.
void StartGdal();

// The data folders shipped beside a program: "gdal-data" when it holds
// header.dxf, "proj" when it holds proj.db; empty where they are not.
struct ShippedGdalData {
  std::string gdal_data;  // UTF-8
  std::string proj;       // UTF-8
};
ShippedGdalData FindShippedGdalData(const std::string& program_folder);

// GDAL's last error message, or "" when it gave none.
std::string LastGdalError();
// The failure in Chinese, then on a line of its own what GDAL (or PROJ
// through it) said, if anything: "系统信息: ...".
std::string WithGdalError(std::string message);
// The same with GDAL's words given (as GdalReadErrors caught them).
std::string WithGdalError(std::string message, const std::string& gdal);

}  // namespace pqv
