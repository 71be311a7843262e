/*
 * Reads scale and rotation off the matrix's first column, (m cos a, m sin a).
 */
#include "transform/transformation.h"

#include <cmath>

namespace pqv {

double SimilarityScale(const Transformation& t) { return std::hypot(t.a11, t.a21); }

double SimilarityRotation(const Transformation& t) { return std::atan2(t.a21, t.a11); }

}  // namespace pqv
