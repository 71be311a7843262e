// The kinds of text the points of the window are read from.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace pqv {

enum class PointKind {
  kOrtiq,   // ORTIQ coordinate lines: name, code, east, north, height
  kTqx100,  // TQX100 coordinate download: 128-byte blocks of '_' fields
  kTqx250,  // TQX200/250 coordinate records 08TP, 08KI, 02TP
  kAngles,  // TQX200/250 stations, target heights and 09F1 observations
  kPqv900,  // PQV900 lines: name, east, north, height, code
};

// Every kind, in the order they are tried and listed.
std::span<const PointKind> AllPointKinds();

// The kind's name on the command line ("ortiq", "tqx100", "tqx250", "angles",
// "pqv900": those of the conversions, and "ortiq" for their result).
std::string_view PointKindName(PointKind kind);
std::optional<PointKind> PointKindNamed(std::string_view name);

// What the kind is, in a few words.
std::string_view PointKindTitle(PointKind kind);

}  // namespace pqv
