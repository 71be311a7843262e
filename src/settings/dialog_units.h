// Dialog layouts are given in dialog units, which grow with the dialog's font: a
// horizontal unit is a quarter of the font's average character width, a vertical
// unit an eighth of its height.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace pqv {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  QRect Rect(int x, int y, int width, int height) const;
  QSize Size(int width, int height) const;

 private:
  int X(int units) const;
  int Y(int units) const;

  int base_width_;
  int base_height_;
};

}  // namespace pqv
