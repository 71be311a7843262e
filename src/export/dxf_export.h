// Points written to a DXF drawing.
#pragma once

#include <gdal_priv.h>

#include <string>
#include <vector>

#include "export/point_export.h"

namespace pqv {

// The DXF layers of the labels, beside one layer per point code.
inline constexpr const char* kNameLabelLayer = "POINT_NAME";
inline constexpr const char* kHeightLabelLayer = "POINT_HEIGHT";

// The header GDAL's DXF driver is to copy: its own with code page 936.
std::string DxfHeaderTemplate(std::string* error);

// A POINT on its code's layer and its labels, for each point.
ExportResult WriteDxf(GDALDataset* dataset, const std::vector<Point>& points,
                      const ExportOptions& options);

}  // namespace pqv
