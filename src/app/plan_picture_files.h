// The files the plan is saved as: the kinds this build writes (PNG and PDF,
// SVG where the build has it), their filters for the save dialog, and the
// name a typed one becomes.
#pragma once

#include <QString>

namespace pqv {

// "PNG 图像 (*.png);;PDF 文件 (*.pdf)" and, where written, ";;SVG 图形 (*.svg)".
QString PlanPictureFilters();

// A typed name whose ending is a kind this build writes keeps it, whatever
// the filter, also where the dialog added the filter's ending after it; any
// other name gets the ending of the filter chosen.
QString PlanPicturePath(const QString& typed, const QString& filter);

}  // namespace pqv
