// The parameter file: a fitted transformation and the residuals of its common
// points, as text of "key = value" lines (names of points in code page 936,
// all else ASCII; lines that begin with '#' are notes for the reader, not read).
// Numbers are written exactly, so that what is read back is what was fitted.
#pragma once

#include <string>
#include <string_view>

#include "transform/fit.h"

namespace pqv {

std::string WriteParameterFile(const FitResult& fit);

// False with *error naming the line when the text is not a parameter file,
// a key is unknown, a value is not a number or one the model needs is missing.
bool ReadParameterFile(std::string_view text, FitResult* fit, std::string* error);

std::string_view ModelName(PlaneModel model);    // "4", "6", "7"
std::string_view HeightName(HeightModel height);  // "none", "shift", "plane"
std::string_view ConventionName(HelmertConvention convention);  // "position_vector", ...
bool ParseModel(std::string_view text, PlaneModel* model);
bool ParseHeight(std::string_view text, HeightModel* height);
bool ParseConvention(std::string_view text, HelmertConvention* convention);

}  // namespace pqv
