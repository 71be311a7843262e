// Points as an import finds them in a file, checked and written as ORTIQ
// coordinate lines for the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

class LineWriter {
 public:
  explicit LineWriter(ImportResult* result) : result_(result) {}

  // Appends the point's line to the result's text, or lists why it cannot be
  // one: a name or code that code page 936 cannot hold or that would break
  // its field, a coordinate that is not finite.
  void Write(const FoundPoint& point);

  void Problem(const FoundPoint& point, const std::string& why);
  void Problem(std::string text) { result_->problems.push_back(std::move(text)); }
  // How the file was read, where every point came in as it stands.
  void Note(std::string text) { result_->notes.push_back(std::move(text)); }

  // Lists what is worth saying of all the points together.
  void Finish();

 private:
  ImportResult* result_;
  size_t without_height_ = 0;
};

}  // namespace pqv
