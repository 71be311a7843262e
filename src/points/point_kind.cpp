/*
 * Maps a PointKind to its short name and title, and a name back to its kind, by a linear search of
 * one constant table. The listing order is a second array, so a new kind needs an entry in both.
 * The views handed out point to string literals and stay valid for the whole run.
 */
#include "points/point_kind.h"

namespace pqv {
namespace {

struct KindInfo {
  PointKind kind;
  std::string_view name;
  std::string_view title;
};

constexpr KindInfo kKinds[] = {
    {PointKind::kOrtiq, "ortiq", "ORTIQ coordinate lines"},
    {PointKind::kTqx100, "tqx100", "TQX100 coordinate download"},
    {PointKind::kTqx250, "tqx250", "TQX200/250 coordinate download"},
    {PointKind::kAngles, "angles", "TQX200/250 angle and distance download"},
    {PointKind::kPqv900, "pqv900", "PQV900 coordinate download"},
};

constexpr PointKind kOrder[] = {PointKind::kOrtiq, PointKind::kTqx100, PointKind::kTqx250,
                                PointKind::kAngles, PointKind::kPqv900};

const KindInfo& Info(PointKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info;
  }
  // A value that is not in the table gets the first row, so its name comes out as "ortiq".
  return kKinds[0];
}

}  // namespace

std::span<const PointKind> AllPointKinds() { return kOrder; }

std::string_view PointKindName(PointKind kind) { return Info(kind).name; }

std::string_view PointKindTitle(PointKind kind) { return Info(kind).title; }

// The comparison is exact, case included: "ORTIQ" gives nullopt.
std::optional<PointKind> PointKindNamed(std::string_view name) {
  for (const KindInfo& info : kKinds) {
    if (info.name == name) return info.kind;
  }
  return std::nullopt;
}

}  // namespace pqv
