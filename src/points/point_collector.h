// What every points reader shares: gathers the points and the unread lines of
// one reading of a text, numbering their lines as the window shows them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "points/point_set.h"
#include "points/text_line_index.h"

namespace pqv {

class PointCollector {
 public:
  explicit PointCollector(std::string_view text);

  std::string_view text() const { return text_; }
  // Where a line of the text (a view into it) begins.
  size_t OffsetOf(std::string_view line) const {
    return static_cast<size_t>(line.data() - text_.data());
  }
  size_t PointCount() const { return set_.points.size(); }
  // The reading is of stations and their observations.
  void ReadsObservations() { set_.observations = true; }

  // The point, or null (and the line listed) when a coordinate is not finite,
  // as a number of the data too large for a double (1e999) reads. Spaces
  // around the name, code and code words are taken off.
  Point* Add(size_t offset, std::string_view name, std::string_view code,
             std::string_view code_words, double east, double north,
             std::optional<double> height, PointRole role);

  void Unread(size_t offset, std::string why);

  // The CR line walk stops at an empty line and leaves a last line without CR
  // unread: say so when anything but blanks is left there. last_walked: the
  // last line the walk gave, if it gave one.
  void NoteCrWalkEnd(const std::optional<std::string_view>& last_walked);

  // The set; when it holds no point, no_points says why.
  PointSet Finish(std::string no_points);

 private:
  std::string_view text_;
  TextLineIndex lines_;
  RecentTexts codes_;  // a survey's codes repeat: their blocks are shared
  size_t unread_kept_;
  PointSet set_;
};

// While one lives, the readings on its thread keep only the first few lines
// that give no point (PointSet::unread_total counts them all): enough to judge
// a kind by, without a reason held for every line of a large text that is not
// of that kind.
class KeepFewUnreadLines {
 public:
  KeepFewUnreadLines();
  ~KeepFewUnreadLines();
  KeepFewUnreadLines(const KeepFewUnreadLines&) = delete;
  KeepFewUnreadLines& operator=(const KeepFewUnreadLines&) = delete;
};

// The three numbers of a line, each a field's text; false with the reason
// listed when east or north is no number or the height is neither blank nor one.
bool ReadCoordinates(PointCollector& out, size_t offset, std::string_view east_text,
                     std::string_view north_text, std::string_view height_text, double* east,
                     double* north, std::optional<double>* height);

}  // namespace pqv
