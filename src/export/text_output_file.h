// A text file an export writes itself (KML, .dat, LandXML), through GDAL's
// file functions like the files of GDAL's drivers, so that the export's
// checked writes see every write, and its file is put in place as theirs are.
#pragma once

#include <string>
#include <string_view>

namespace pqv {

class TextOutputFile {
 public:
  TextOutputFile() = default;
  ~TextOutputFile();
  TextOutputFile(const TextOutputFile&) = delete;
  TextOutputFile& operator=(const TextOutputFile&) = delete;

  // path as GDAL names it (UTF-8). False with *error when it cannot be made.
  bool Open(const std::string& path, std::string* error);
  void Write(std::string_view bytes);
  // Closes the file; false with *error when a write or the close failed.
  bool Close(std::string* error);

 private:
  void* file_ = nullptr;  // GDAL's VSILFILE
  bool failed_ = false;
};

}  // namespace pqv
