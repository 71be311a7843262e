/*
 * Pairs two point lists through one map from name to point for each. Both maps are built first, so
 * a name at two places refuses the match before a pair is made. The walk then follows the source
 * list, not its map, which would give the names sorted.
 */
#include "transform/common_points.h"

#include <map>

#include "core/language_text.h"
#include "core/utf8_text.h"

namespace pqv {
namespace {

// Exact comparison without tolerance; a missing height differs from a height of 0.
bool SamePlace(const Point& a, const Point& b) {
  return a.east == b.east && a.north == b.north && a.height == b.height;
}

// The points by name; "" when they are, else why not.
std::string Index(const std::vector<Point>& points, const Text& which,
                  std::map<std::string, const Point*>* by_name) {
  for (const Point& point : points) {
    // emplace keeps the first entry, so later repeats are compared with the first point of that
    // name.
    auto [at, added] = by_name->emplace(point.name, &point);
    if (!added && !SamePlace(*at->second, point)) {
      return Speak({"the name %1 stands twice in %2 (lines %3 and %4) at two places: leave one of them",
                    "%2中点名 %1 出现两次 (第 %3 行和第 %4 行)，坐标不同：请只留下一个"},
                   {Cp936ToUtf8(point.name), Speak(which), std::to_string(at->second->line),
                    std::to_string(point.line)});
    }
  }
  return "";
}

}  // namespace

CommonPoints MatchCommonPoints(const std::vector<Point>& source, const std::vector<Point>& target) {
  CommonPoints common;
  std::map<std::string, const Point*> in_source, in_target;
  common.refusal = Index(source, {"the source", "源文件"}, &in_source);
  if (common.refusal.empty()) common.refusal = Index(target, {"the target", "目标文件"}, &in_target);
  if (!common.refusal.empty()) return common;
  for (const Point& point : source) {
    // Compares addresses: the map holds the first point of the name.
    if (in_source.at(point.name) != &point) continue;  // a repeat of a name already taken
    auto found = in_target.find(point.name);
    if (found == in_target.end()) {
      ++common.only_in_source;
    } else {
      common.points.push_back({point.name, point, *found->second});
    }
  }
  // Counts distinct names: with C, D and A in the target and A and C paired, 3 - 2 = 1.
  common.only_in_target = in_target.size() - common.points.size();
  if (common.points.empty()) common.refusal = Speak({"the two files have no point of the same name: no transformation can be fitted",
                                                  "两个文件没有同名的点，无法求转换参数"});
  return common;
}

}  // namespace pqv
