// GDAL's datasets and features, closed and freed when they go out of scope.
#pragma once

#include <gdal_priv.h>
#include <ogr_feature.h>

#include <memory>

namespace pqv {

struct GdalDatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using GdalDataset = std::unique_ptr<GDALDataset, GdalDatasetCloser>;

struct OgrFeatureDeleter {
  void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using OgrFeature = std::unique_ptr<OGRFeature, OgrFeatureDeleter>;

}  // namespace pqv
