#include "linework/code_lines.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <optional>

#include "core/language_text.h"
#include "core/utf8_text.h"
#include "linework/control_words.h"

namespace pqv {
namespace {

struct LineCode {
  const CodeEntry* entry = nullptr;
  std::string string;  // the string number's digits
};

// The table's entries by their codes: a survey's points look theirs up one by one.
class CodeIndex {
 public:
  explicit CodeIndex(const CodeTable& table) {
    for (const CodeEntry& entry : table.entries) by_code_.emplace(entry.code, &entry);
  }
  const CodeEntry* Find(std::string_view code) const {
    auto found = by_code_.find(code);
    return found == by_code_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string_view, const CodeEntry*> by_code_;
};

// The line code a point's code names: the table's own code, or a line code and
// the digits after it that make no other code.
std::optional<LineCode> LineCodeOf(const std::string& head, const CodeIndex& table) {
  if (const CodeEntry* entry = table.Find(head)) {
    if (entry->kind == CodeKind::kPoint) return std::nullopt;
    return LineCode{entry, ""};
  }
  size_t digits = head.size();
  while (digits > 0 && head[digits - 1] >= '0' && head[digits - 1] <= '9') --digits;
  if (digits == 0 || digits == head.size()) return std::nullopt;
  const CodeEntry* entry = table.Find(std::string_view(head).substr(0, digits));
  if (!entry || entry->kind == CodeKind::kPoint) return std::nullopt;
  return LineCode{entry, head.substr(digits)};
}

struct Plane {
  double x, y;
};

double Cross(Plane o, Plane a, Plane b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Within(Plane a, Plane b, Plane p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether segments ab and cd meet, touching included.
bool Meet(Plane a, Plane b, Plane c, Plane d) {
  // Most pairs lie apart: their boxes say so at the cost of compares.
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)) {
    return false;
  }
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return true;
  }
  return (d1 == 0 && Within(c, d, a)) || (d2 == 0 && Within(c, d, b)) ||
         (d3 == 0 && Within(a, b, c)) || (d4 == 0 && Within(a, b, d));
}

// Whether two segments of the line that do not follow each other meet. A
// point measured twice in a row is one corner. Lines of more corners than
// this are not looked at: the test takes the square of their number.
constexpr size_t kMaxCornersChecked = 2000;

bool CrossesItself(const CodeLine& line, const std::vector<Point>& points) {
  if (line.points.size() > kMaxCornersChecked) return false;
  std::vector<Plane> corners;
  for (size_t index : line.points) {
    const Plane p{points[index].east, points[index].north};
    if (corners.empty() || corners.back().x != p.x || corners.back().y != p.y) corners.push_back(p);
  }
  if (line.closed && corners.size() > 1 && corners.front().x == corners.back().x &&
      corners.front().y == corners.back().y) {
    corners.pop_back();
  }
  if (line.closed && corners.size() >= 3) corners.push_back(corners.front());
  const size_t segments = corners.size() < 2 ? 0 : corners.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    for (size_t j = i + 2; j < segments; ++j) {
      if (line.closed && i == 0 && j == segments - 1) continue;  // they share the first corner
      if (Meet(corners[i], corners[i + 1], corners[j], corners[j + 1])) return true;
    }
  }
  return false;
}

std::string LinesOf(const CodeLine& line, const std::vector<Point>& points) {
  const size_t first = points[line.points.front()].line, last = points[line.points.back()].line;
  return first == last
             ? Speak({" (line %1)", " (第 %1 行)"}, {std::to_string(first)})
             : Speak({" (lines %1-%2)", " (第 %1-%2 行)"}, {std::to_string(first), std::to_string(last)});
}

class Builder {
 public:
  Builder(const std::vector<Point>& points, LineWork* work) : points_(points), work_(work) {}

  void Add(size_t index, const LineCode& code, const ControlWords& control, const CodeTable& table) {
    const std::string key = code.entry->code + code.string;
    auto open = open_.find(key);
    if (open != open_.end() && control.begin) {
      End(open->second, false);
      open_.erase(open);
      open = open_.end();
    }
    if (open == open_.end()) {
      CodeLine line;
      line.code = code.entry->code;
      line.string = code.string;
      line.layer = table.LayerOf(*code.entry);
      line.colour = code.entry->colour;
      open = open_.emplace(key, Open{std::move(line), code.entry->kind == CodeKind::kClosedLine}).first;
    }
    open->second.line.points.push_back(index);
    if (control.close || control.end) {
      End(open->second, control.close);
      open_.erase(open);
    }
  }

  // The lines still open at the end of the text end there, in the order they started.
  void Finish() {
    std::vector<Open*> left;
    for (auto& [key, open] : open_) left.push_back(&open);
    std::sort(left.begin(), left.end(),
              [](const Open* a, const Open* b) { return a->line.points.front() < b->line.points.front(); });
    for (Open* open : left) End(*open, false);
    open_.clear();
    std::sort(ended_.begin(), ended_.end(), [](const CodeLine& a, const CodeLine& b) {
      return a.points.front() < b.points.front();
    });
    work_->lines = std::move(ended_);
    std::stable_sort(work_->findings.begin(), work_->findings.end(),
                     [](const LineFinding& a, const LineFinding& b) { return a.points.front() < b.points.front(); });
  }

 private:
  struct Open {
    CodeLine line;
    bool closes;  // a closed-line code
  };

  void End(Open& open, bool close) {
    CodeLine& line = open.line;
    const std::string name = Cp936ToUtf8(line.Name());
    if (line.points.size() == 1) {
      work_->findings.push_back({LineFindingKind::kOnePoint, line.points,
                                 Speak({"%1 has only 1 point", "%1 只有 1 个点"}, {name}) + LinesOf(line, points_)});
      return;
    }
    if (close || open.closes) {
      if (line.points.size() < 3) {
        work_->findings.push_back({LineFindingKind::kTooFewToClose, line.points,
                                   Speak({"%1 has only 2 points and is not closed", "%1 只有 2 个点，不能闭合"}, {name}) +
                                       LinesOf(line, points_)});
      } else {
        line.closed = true;
      }
    }
    if (CrossesItself(line, points_)) {
      work_->findings.push_back({LineFindingKind::kSelfCrossing, line.points,
                                 Speak({"%1 crosses itself", "%1 自相交"}, {name}) + LinesOf(line, points_)});
    }
    ended_.push_back(std::move(line));
  }

  const std::vector<Point>& points_;
  LineWork* work_;
  std::map<std::string, Open> open_;  // by code and string number
  std::vector<CodeLine> ended_;
};

}  // namespace

LineWork BuildCodeLines(const std::vector<Point>& points, const CodeTable& table) {
  LineWork work;
  Builder builder(points, &work);
  const CodeIndex index(table);
  for (size_t i = 0; i < points.size(); ++i) {
    // Words after the code that are not all control words are a remark: the
    // point joins its line as it would without them.
    const ControlWords control = ReadControlWords(points[i].code_words).value_or(ControlWords{});
    if (std::optional<LineCode> code = LineCodeOf(points[i].code, index)) builder.Add(i, *code, control, table);
  }
  builder.Finish();
  return work;
}

}  // namespace pqv
