// The names the program's own drawings give their parts, which its import knows.
#pragma once

namespace pqv {

inline constexpr const char* kPointBlock = "PQV120_POINT";
inline constexpr const char* kNameLabelLayer = "POINT_NAME";
inline constexpr const char* kHeightLabelLayer = "POINT_HEIGHT";
inline constexpr const char* kCodeLabelLayer = "POINT_CODE";
inline constexpr const char* kTextStyle = "PQV120_SIMSUN";

}  // namespace pqv
