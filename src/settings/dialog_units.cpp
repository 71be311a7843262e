/*
 * Measures the font once on construction; the conversions to pixels then use only those two stored
 * sizes.
 */
#include "settings/dialog_units.h"

#include <QFontMetrics>

namespace pqv {

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetrics metrics(font);
  // The average width of the 52 Latin letters, rounded.
  int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // letters / 26 is twice the average width: 340 gives 13, and (13 + 1) / 2 rounds to 7.
  base_width_ = (letters / 26 + 1) / 2;
  base_height_ = metrics.height();
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return QRect(X(x), Y(y), X(width), Y(height));
}

QSize DialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }

int DialogUnits::X(int units) const { return (units * base_width_ + 2) / 4; }
int DialogUnits::Y(int units) const { return (units * base_height_ + 4) / 8; }

}  // namespace pqv
