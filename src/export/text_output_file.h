// A text file the program writes for the user: written beside its place and
// moved there only when complete, so that a failed write leaves the file that
// was there before.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace pqv {

class TextOutputFile {
 public:
  // path in UTF-8. False with *error when the file beside it cannot be made,
  // or when path names something that is not a regular file.
  bool Open(const std::string& path, std::string* error);
  void Write(std::string_view bytes) { out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }
  // Closes the file and moves it into place; false with *error when any write failed.
  bool Commit(std::string* error);
  // Without Commit, the file beside is removed.
  ~TextOutputFile();

 private:
  std::string path_, part_;
  std::ofstream out_;
  bool open_ = false;
};

}  // namespace pqv
