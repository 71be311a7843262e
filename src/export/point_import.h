// Points from a CAD or GIS file, through GDAL, as ORTIQ coordinate lines for
// the window, ready for the coordinate uploads.
#pragma once

#include <string>
#include <vector>

#include "export/coordinate_system.h"
#include "export/csv_columns.h"

namespace pqv {

// How a CSV with bare X and Y columns is read: as the points and the system's
// area of use decide (X north where they do not), or as the user chose.
enum class BareAxes { kDecide, kXNorth, kXEast };

struct ImportOptions {
  // The grid the points are wanted in: points in another system (GeoJSON's
  // longitude and latitude, a GeoPackage or Shapefile in another system) are
  // transformed into it; without one they are taken as they stand, and
  // longitude and latitude are refused.
  CoordinateSystem system;
  // CSV: the columns by their place; empty: the header names them.
  std::vector<CsvColumn> csv_columns;
  // A name or code a coordinate line cannot hold refuses its point, instead
  // of its being renamed.
  bool strict_names = false;
  BareAxes bare_axes = BareAxes::kDecide;
};

struct ImportResult {
  bool ok = false;
  std::string message;                // UTF-8: why nothing was read, when not ok
  std::string text;                   // ORTIQ coordinate lines, code page 936, CR LF
  size_t points = 0;
  std::vector<std::string> problems;  // UTF-8: what was not taken, or taken with a change
  std::vector<std::string> notes;     // UTF-8: how the file was read, no point lost or changed
  // Bare X and Y that neither the points nor a system decided: X was taken
  // as north, and the other way round may be what the file means.
  bool axes_in_doubt = false;
};

// Reads CSV (.csv, .txt), DXF (POINT entities; the nearest label not on the
// height layer is the name, the layer the code), GeoJSON, GeoPackage and
// Shapefile (fields name and code, or their usual other names; the height
// field, else the geometry's z). Text that is not UTF-8 in a CSV or DXF file
// is taken as code page 936, as Chinese spreadsheets and CAD programs write it.
ImportResult ImportPoints(const std::string& path, const ImportOptions& options);

}  // namespace pqv
