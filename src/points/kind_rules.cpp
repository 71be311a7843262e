/*
 * Judges whether what a reading gave looks like the kind it was read as, and writes the sentence
 * that says why. The comma-separated kinds share one majority test and differ only in the wording
 * they pass to it. The block and record kinds accept outright and only report their count, while
 * observations are judged by the flags on the points.
 */
#include "points/kind_rules.h"

#include <algorithm>

#include "core/language_text.h"

namespace pqv {
namespace {

size_t CountPoints(const PointSet& set, bool (*test)(const Point&)) {
  return static_cast<size_t>(std::count_if(set.points.begin(), set.points.end(), test));
}

}  // namespace

bool FitsCommaLines(const PointSet& set, const Text& fields, std::string* why) {
  const size_t points = set.points.size();
  // The list may hold fewer lines than were counted, so the larger number decides: 100 listed of
  // 5000 weigh as 5000.
  const size_t unread = std::max(set.unread.size(), set.unread_total);
  // A tie fits: 3 points against 3 unread lines pass, 3 against 4 fail with "only 3 lines (of 7)".
  if (points < unread) {
    *why = Speak({"only %1 lines (of %2) read as points", "只有 %1 行 (共 %2 行) 可读作点"},
                 {std::to_string(points), std::to_string(points + unread)});
    return false;
  }
  *why = Speak(fields, {std::to_string(points)});
  return true;
}

bool FitsOrtiqLines(const PointSet& set, std::string* why) {
  return FitsCommaLines(set, {"%1 lines of name, code, east, north, height", "%1 行点名、编码、东坐标、北坐标、高程"}, why);
}

bool FitsPqv900Lines(const PointSet& set, std::string* why) {
  return FitsCommaLines(set, {"%1 lines of name, east, north, height, code", "%1 行点名、东坐标、北坐标、高程、编码"}, why);
}

bool FitsTqx100Blocks(const PointSet& set, std::string* why) {
  *why = Speak({"%1 points (name, x, y, z) in 128-byte blocks", "128 字节数据块中 %1 个点 (点名、x、y、z)"},
               {std::to_string(set.points.size())});
  return true;
}

bool FitsTqx250Records(const PointSet& set, std::string* why) {
  *why = Speak({"%1 coordinate records (08TP, 08KI, 02TP)", "%1 条坐标记录 (08TP、08KI、02TP)"},
               {std::to_string(set.points.size())});
  return true;
}

bool FitsObservations(const PointSet& set, std::string* why) {
  size_t observed = CountPoints(set, [](const Point& p) { return p.observed; });
  if (observed == 0) {
    *why = Speak({"no observation (09F1) with a slope distance over 0.05 m: coordinate records only",
                  "没有斜距大于 0.05 米的观测 (09F1)：只有坐标记录"});
    return false;
  }
  // Stations are given as %1 and observations as %2 whichever comes first in the sentence, so the
  // two languages can order them differently.
  size_t stations = CountPoints(set, [](const Point& p) { return p.role == PointRole::kStation; });
  *why = Speak({"%2 observations (09F1) from %1 stations (02TP)", "%1 个测站 (02TP) 的 %2 个观测 (09F1)"},
               {std::to_string(stations), std::to_string(observed)});
  return true;
}

}  // namespace pqv
