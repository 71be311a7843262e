// Points as an import finds them in a file, checked and written as ORTIQ
// coordinate lines for the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/language_text.h"
#include "export/point_import.h"

namespace pqv {

ImportResult ImportRefused(std::string message);

// A point as it is found in the file, before it becomes a line.
struct FoundPoint {
  std::string where;  // UTF-8: "line 4", "feature 12"
  std::string name;   // UTF-8 or, where it was no UTF-8, code page 936 bytes
  std::string code;
  bool name_is_cp936 = false;
  bool code_is_cp936 = false;
  double east = 0, north = 0;
  std::optional<double> height;
};

// Text of the file as UTF-8 for a message: code page 936 bytes are shown as
// their characters.
std::string Shown(const std::string& text, bool is_cp936);

// The height a text gives: a number, or a number followed by a unit of
// metres ("48.275 m", "48.275m", "48.275米"); none for any other text.
std::optional<double> ReadHeightText(std::string_view text);

// Far beyond what an instrument holds, and short enough that a poisoned
// file costs nothing.
inline constexpr size_t kLongestNameOrCode = 1024;

// What stands in a name or code for a byte a coordinate line cannot hold
// (a space, a comma, a control byte).
inline constexpr char kNameMark = '-';

class LineWriter {
 public:
  // strict_names: a name or code a coordinate line cannot hold refuses its
  // point, instead of its being renamed.
  explicit LineWriter(ImportResult* result, bool strict_names = false)
      : result_(result), strict_names_(strict_names) {}

  // Appends the point's line to the result's text, or lists why it cannot be
  // one: a name or code that code page 936 cannot hold or longer than
  // kLongestNameOrCode or holding a NUL, a coordinate that is not finite. A name or code that
  // would break its field is renamed by kNameMark and listed old and new; a
  // renamed name is made unique.
  void Write(const FoundPoint& point);

  void Problem(const FoundPoint& point, const std::string& why);
  void Problem(std::string text) { result_->problems.push_back(std::move(text)); }
  // How the file was read, where every point came in as it stands.
  void Note(std::string text) { result_->notes.push_back(std::move(text)); }
  // Lists a point that is kept without a height, as its height field holds
  // `text` (UTF-8), which is no height.
  void NoHeight(const FoundPoint& point, const std::string& text);

  size_t Written() const { return result_->points; }

  // Lists what is worth saying of all the points together.
  void Finish();

 private:
  // Whether the name or code (code page 936) can go into a line, renamed
  // where it must be; lists what it does.
  bool Fit(const FoundPoint& point, const Text& field, std::string* bytes, bool unique);

  ImportResult* result_;
  bool strict_names_;
  size_t without_height_ = 0;
  std::unordered_set<std::string> names_;    // of the points written
  std::unordered_set<std::string> renamed_;  // names made by renaming
};

}  // namespace pqv
