// The residual of each common point of a transformation as an arrow from the
// point, drawn to a scale of its own so that millimetres show on a site of
// hundreds of metres: the drawing, its scale and the words that say it, the
// same in the dialog's plan and in the window's plan.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace pqv {

struct ResidualArrow {
  QString name;
  double east = 0, north = 0;  // metres, where the target has the point
  double de = 0, dn = 0;       // metres
  bool used = true, marked = false;
  bool operator==(const ResidualArrow&) const = default;
};

// How many times longer than its residual an arrow is drawn: the largest
// residual a fifth of the points' extent (at least 1 m), rounded down to 1, 2
// or 5 times a power of ten; 0 when every residual is zero.
double ResidualArrowFactor(const std::vector<ResidualArrow>& arrows);
// The factor in words, as the plan says it.
QString ResidualScaleText(double factor);

// The box the common points take, east and north; empty arrows give an empty box.
struct ResidualExtent {
  double west = 0, east = 0, south = 0, north = 0;
};
ResidualExtent ExtentOf(const std::vector<ResidualArrow>& arrows);

// Used points blue, left-out ones grey, suspect ones red (as in the table).
QColor ResidualColour(const ResidualArrow& arrow);
// A common point's marker at, in its colour: a dot when it is used, a ring
// when it is left out (a suspect point is either).
void PaintResidualMarker(QPainter& painter, QPointF at, const ResidualArrow& arrow);
// The box a common point's marker covers.
QRectF ResidualMarkerBox(QPointF at);

// Each point's marker and its arrow, factor times its residual, with at
// placing east, north on the drawing; the arrows' shafts as drawn.
std::vector<QLineF> PaintResidualArrows(QPainter& painter, const std::vector<ResidualArrow>& arrows,
                                        double factor,
                                        const std::function<QPointF(double, double)>& at);

}  // namespace pqv
