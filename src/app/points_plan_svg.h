// Writing a drawing as SVG, where this build has Qt's SVG module (the
// Windows build may be made without it; it then says so).
#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace pqv {

// Whether this build writes SVG.
bool SvgAvailable();

// Draws paint on an SVG picture of size pixels in path; false when the file
// cannot be written, or with *error set when this build writes no SVG.
bool WriteSvg(const QString& path, QSize size, const QString& title,
              const std::function<void(QPainter&)>& paint, QString* error);

}  // namespace pqv
