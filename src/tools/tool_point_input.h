// The points of a text for pqv120-cli points and export: the file read, its
// kind detected (or named with --from), the refusals said on standard error.
#pragma once

#include <optional>
#include <string>

#include "kinds/kind_detection.h"
#include "points/point_set.h"

namespace pqv::cli {

struct PointInput {
  PointSet set;
  std::string kind_line;  // "kind: NAME (title): why", then what else fits
};

// Reads the points of FILE (standard input when empty or "-") as kind `from`
// or as the kind detected. False, with the message on standard error for the
// command named, when the file cannot be read, no kind fits or the kind named
// gives no point.
bool ReadPointInput(const char* command, const std::string& path,
                    const std::optional<PointKind>& from, PointInput* input);

// "--from KIND" at args[*i]: false with *error set when KIND is unknown.
bool TakeFromOption(const std::string& value, std::optional<PointKind>* from, std::string* error);

// The help lines of --from, one line for each kind.
std::string FromOptionUsage();

}  // namespace pqv::cli
