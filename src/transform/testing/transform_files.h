// Point files for the tests of pqv120-cli transform: a site's points as the
// instrument gave them (ORTIQ lines), and the same points in the job's
// system, made with a 4-parameter transformation and a height shift chosen
// here, one of them with a 5 cm blunder.
#pragma once

#include <cmath>
#include <numbers>
#include <string>

#include "core/numbers.h"

namespace pqv::test {

struct SitePoint {
  const char* name;  // code page 936
  const char* code;
  double east, north, height;
};

// Some codes with the code table's control words after them.
inline constexpr SitePoint kSite[] = {
    {"K1", "KZD B", 512345.678, 3378901.234, 40.1},  {"K2", "KZD", 512758.178, 3378936.434, 42.7},
    {"K3", "KZD", 512743.778, 3379357.134, 38.4},    {"K4", "KZD E C", 512325.378, 3379331.834, 41.9},
    {"K5", "KZD", 512551.078, 3379114.034, 39.5},  {"\xbf\xd8\xd6\xc6" "6", "", 512495.678, 3378820.834, 40.8},
    {"P1", "\xb5\xe7\xb8\xcb", 512500.000, 3379000.000, 40.0},
};

inline std::string Line(const std::string& name, const std::string& code, double e, double n, double h) {
  return name + "," + code + "," + FormatFixed(e, 3) + "," + FormatFixed(n, 3) + "," + FormatFixed(h, 3) + "\r\n";
}

// The control points K1..K5 and 控制6, and P1, a point to stake out.
inline std::string SourceText() {
  std::string text;
  for (const SitePoint& p : kSite) text += Line(p.name, p.code, p.east, p.north, p.height);
  return text;
}

// The control points in the job's system (P1 is not known there); K5 is 5 cm off.
inline std::string TargetText() {
  const double angle = 1.25 * std::numbers::pi / 180, scale = 1.0000185;
  std::string text;
  for (const SitePoint& p : kSite) {
    if (std::string(p.name) == "P1") continue;
    double e = -4123.456 + scale * (p.east * std::cos(angle) - p.north * std::sin(angle));
    const double n = 2210.987 + scale * (p.east * std::sin(angle) + p.north * std::cos(angle));
    if (std::string(p.name) == "K5") e += 0.05;
    text += Line(p.name, p.code, e, n, p.height + 1.5);
  }
  return text;
}

}  // namespace pqv::test
