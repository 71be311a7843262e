// The coordinate lines an import writes: each point found in a file checked
// and written as an ORTIQ line, or listed with why it was not taken.
#pragma once

#include <optional>
#include <string>

#include "export/point_import.h"

namespace pqv {

// A point as it is found in the file, before it becomes a line.
struct FoundPoint {
  std::string where;  // UTF-8: "第4行", "要素 12"
  std::string name;   // UTF-8 or, where it was no UTF-8, code page 936 bytes
  std::string code;
  bool name_is_cp936 = false;
  bool code_is_cp936 = false;
  double east = 0, north = 0;
  std::optional<double> height;
};

// The text in UTF-8 for a message: code page 936 bytes shown as characters.
std::string ShownText(const std::string& text, bool is_cp936);

class LineWriter {
 public:
  explicit LineWriter(ImportResult* result) : result_(result) {}

  // Appends the point's line to the result's text, or lists why it cannot be
  // one: a name or code that code page 936 cannot hold or that would break
  // its field, a coordinate that is not finite.
  void Write(const FoundPoint& point);

  void Problem(const FoundPoint& point, const std::string& why);
  void Problem(std::string text) { result_->problems.push_back(std::move(text)); }

  // Lists what is worth saying of all the points together.
  void Finish();

 private:
  ImportResult* result_;
  size_t without_height_ = 0;
};

}  // namespace pqv
