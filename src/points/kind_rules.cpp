#include "points/kind_rules.h"

#include <algorithm>

namespace pqv {
namespace {

size_t CountPoints(const PointSet& set, bool (*test)(const Point&)) {
  return static_cast<size_t>(std::count_if(set.points.begin(), set.points.end(), test));
}

}  // namespace

bool FitsCommaLines(const PointSet& set, const char* fields, std::string* why) {
  const size_t points = set.points.size();
  const size_t unread = std::max(set.unread.size(), set.unread_total);
  if (points < unread) {
    *why = "只有 " + std::to_string(points) + " 行 (共 " + std::to_string(points + unread) +
           " 行) 可读作点";
    return false;
  }
  *why = std::to_string(points) + fields;
  return true;
}

bool FitsOrtiqLines(const PointSet& set, std::string* why) {
  return FitsCommaLines(set, " 行点名、编码、东坐标、北坐标、高程", why);
}

bool FitsPqv900Lines(const PointSet& set, std::string* why) {
  return FitsCommaLines(set, " 行点名、东坐标、北坐标、高程、编码", why);
}

bool FitsTqx100Blocks(const PointSet& set, std::string* why) {
  *why = "128 字节数据块中 " + std::to_string(set.points.size()) + " 个点 (点名、x、y、z)";
  return true;
}

bool FitsTqx250Records(const PointSet& set, std::string* why) {
  *why = std::to_string(set.points.size()) + " 条坐标记录 (08TP、08KI、02TP)";
  return true;
}

bool FitsObservations(const PointSet& set, std::string* why) {
  size_t observed = CountPoints(set, [](const Point& p) { return p.observed; });
  if (observed == 0) {
    *why = "没有斜距大于 0.05 米的观测 (09F1)：只有坐标记录";
    return false;
  }
  size_t stations = CountPoints(set, [](const Point& p) { return p.role == PointRole::kStation; });
  *why = std::to_string(stations) + " 个测站 (02TP) 的 " + std::to_string(observed) +
         " 个观测 (09F1)";
  return true;
}

}  // namespace pqv
