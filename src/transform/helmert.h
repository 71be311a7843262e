// The seven-parameter transformation on geocentric coordinates, in the form
// PROJ's helmert uses without +exact: X' = T + (1 + s) R X, R = I + [w]x the
// small-angle rotation. Fitted exactly in that form: (1 + s) R is linear in
// 1 + s and (1 + s) w.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "transform/transformation.h"

namespace pqv {

using Xyz = std::array<double, 3>;

struct XyzPair {
  Xyz source, target;
};

// Fills the seven parameters of t in t.convention. "" or why not.
std::string FitHelmert(const std::vector<XyzPair>& pairs, Transformation* t);

Xyz HelmertForward(const Transformation& t, const Xyz& source);
// The exact inverse of the forward (PROJ's inverse of the small-angle form
// transposes R, which is off by the square of the rotation).
Xyz HelmertInverse(const Transformation& t, const Xyz& target);

}  // namespace pqv
