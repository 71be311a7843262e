/*
 * Gathers one reading's points and unread lines into a PointSet. A reader passes each line's
 * fields through ReadCoordinates, then Add, and both turn a bad line into an entry made by Unread,
 * so the reader need not report it again. NoteCrWalkEnd accounts for text left after the last line
 * walked, and Finish hands the set over, after which the collector is spent.
 */
#include "points/point_collector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/language_text.h"
#include "core/utf8_text.h"
#include "points/number_text.h"

namespace pqv {
namespace {

constexpr size_t kQuotedBytes = 40;  // of a field shown in a reason

constexpr Text kEastNotNumber{"the east field %1 is not a number", "东坐标字段 %1 不是数"};
constexpr Text kNorthNotNumber{"the north field %1 is not a number", "北坐标字段 %1 不是数"};
constexpr Text kHeightNotNumber{"the height field %1 is not a number", "高程字段 %1 不是数"};

std::string Quoted(std::string_view field) {
  size_t begin = field.find_first_not_of(" \r");
  field = begin == std::string_view::npos ? std::string_view() : field.substr(begin);
  // For a blank field find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
  // empty pair of quotes.
  field = field.substr(0, field.find_last_not_of(" \r") + 1);
  bool cut = field.size() > kQuotedBytes;
  return "\"" + Cp936ToUtf8(field.substr(0, kQuotedBytes)) + (cut ? "...\"" : "\"");
}

std::string_view Trimmed(std::string_view bytes) {
  size_t begin = bytes.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return bytes.substr(begin, bytes.find_last_not_of(' ') - begin + 1);
}

constexpr size_t kAllUnread = static_cast<size_t>(-1);
constexpr size_t kFewUnread = 100;
// Each collector copies this limit when it is made, so a KeepFewUnreadLines must already be alive
// on the same thread by then; a later one does not affect it.
thread_local size_t g_unread_kept = kAllUnread;

}  // namespace

KeepFewUnreadLines::KeepFewUnreadLines() { g_unread_kept = kFewUnread; }
KeepFewUnreadLines::~KeepFewUnreadLines() { g_unread_kept = kAllUnread; }

PointCollector::PointCollector(std::string_view text)
    : text_(text), lines_(text), unread_kept_(g_unread_kept) {
  // Most kinds give at most a point a line: room for them at once, as
  // growing the list on a large text would hold it twice over for a moment.
  set_.points.reserve(lines_.LineCount());
}

Point* PointCollector::Add(size_t offset, std::string_view name, std::string_view code,
                           std::string_view code_words, double east, double north,
                           std::optional<double> height, PointRole role) {
  if (!std::isfinite(east) || !std::isfinite(north) || (height && !std::isfinite(*height))) {
    Unread(offset, Speak({"a coordinate is not a finite number", "坐标不是有限的数"}));
    return nullptr;
  }
  // Point::line has 32 bits, so the number is checked before the cast below could cut it short.
  const size_t line = lines_.LineOf(offset);
  if (line > std::numeric_limits<uint32_t>::max()) {
    Unread(offset, Speak({"the line's number is beyond 4294967295: the text is too long to give points",
                          "行号超过 4294967295：文本太长，不成点"}));
    return nullptr;
  }
  // The pointer returned is into the vector, so it holds only until a later Add makes the vector
  // grow.
  Point& point = set_.points.emplace_back();
  point.name = Trimmed(name);
  point.code = codes_.Take(Trimmed(code));
  point.code_words = codes_.Take(Trimmed(code_words));
  point.east = east;
  point.north = north;
  point.height = height;
  point.role = role;
  point.offset = offset;
  point.line = static_cast<uint32_t>(line);
  return &point;
}

// Counts every line but stores a reason only below the limit, so unread_total can exceed the size
// of the list.
void PointCollector::Unread(size_t offset, std::string why) {
  ++set_.unread_total;
  if (set_.unread.size() < unread_kept_) {
    set_.unread.push_back({offset, lines_.LineOf(offset), std::move(why)});
  }
}

// The view must point into the collector's text, as its offset is worked out from its address. For
// "a\r\nb" with "a" walked last, end is 2 past the CR and 3 past the LF, leaving "b", which has no
// CR and is listed at offset 3.
void PointCollector::NoteCrWalkEnd(const std::optional<std::string_view>& last_walked) {
  size_t end = 0;
  if (last_walked) {
    end = OffsetOf(*last_walked) + last_walked->size() + 1;
    if (end < text_.size() && (text_[end] == '\n' || text_[end] == '\r')) ++end;
  }
  // A last line that runs to the end of the text puts end one past it, where substr would throw.
  std::string_view rest = text_.substr(std::min(end, text_.size()));
  size_t content = rest.find_first_not_of(" \t\r\n");
  if (content == std::string_view::npos) return;
  // A CR still ahead means the walk stopped early at an empty line; without one, only an unended
  // last line is left.
  if (rest.find('\r') == std::string_view::npos) {
    Unread(end + content, Speak({"the last line has no line end (CR), not read", "最后一行没有行尾 (CR)，不读"}));
  } else {
    Unread(end, Speak({"an empty line ends the data here, the lines after it are not read",
                        "空行在此结束数据，其后各行不读"}));
  }
}

PointSet PointCollector::Finish(std::string no_points) {
  if (set_.points.empty()) set_.no_points = std::move(no_points);
  return std::move(set_);
}

// The outputs are written only on success. A blank height passes as no height, while one with
// other text that is no number refuses the line. The first bad field, in the order east, north,
// height, is the one reported.
bool ReadCoordinates(PointCollector& out, size_t offset, std::string_view east_text,
                     std::string_view north_text, std::string_view height_text, double* east,
                     double* north, std::optional<double>* height) {
  std::optional<double> e = ReadNumberText(east_text);
  std::optional<double> n = ReadNumberText(north_text);
  std::optional<double> h = ReadNumberText(height_text);
  const Text* bad = !e   ? &kEastNotNumber
                    : !n ? &kNorthNotNumber
                    : (!h && !IsBlankText(height_text)) ? &kHeightNotNumber
                                                        : nullptr;
  if (bad) {
    // Tests in the same order as the choice of message above, so the quoted field is the one the
    // message names.
    std::string_view field = !e ? east_text : !n ? north_text : height_text;
    out.Unread(offset, Speak(*bad, {Quoted(field)}));
    return false;
  }
  *east = *e;
  *north = *n;
  *height = h;
  return true;
}

}  // namespace pqv
