/*
 * Writes bytes to a file through GDAL's VSI functions. A failed write is just remembered and later
 * writes are skipped, so a caller can write without checking and learns the outcome from Close.
 */
#include "export/text_output_file.h"

#include "core/language_text.h"

#include <cpl_vsi.h>

namespace pqv {

bool TextOutputFile::Open(const std::string& path, std::string* error) {
  file_ = VSIFOpenL(path.c_str(), "wb");
  if (!file_) *error = Speak({"cannot create the file", "无法创建文件"});
  return file_ != nullptr;
}

void TextOutputFile::Write(std::string_view bytes) {
  if (!file_ || failed_ || bytes.empty()) return;
  failed_ = VSIFWriteL(bytes.data(), 1, bytes.size(), static_cast<VSILFILE*>(file_)) != bytes.size();
}

bool TextOutputFile::Close(std::string* error) {
  const bool closed = file_ && VSIFCloseL(static_cast<VSILFILE*>(file_)) == 0;
  file_ = nullptr;
  if (!closed || failed_) {
    *error = Speak({"cannot finish writing the file", "无法写完文件"});
    return false;
  }
  return true;
}

// Covers a file left open without Close; the result of this close is dropped.
TextOutputFile::~TextOutputFile() {
  if (file_) VSIFCloseL(static_cast<VSILFILE*>(file_));
}

}  // namespace pqv
