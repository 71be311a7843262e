// The file what came over the line goes to (a download's text, the records
// the simulated instrument accepted). It is checked before the line opens,
// the text goes into a file beside it as it comes (so that even a killed
// process leaves it on the disk), and that file is put in its place at the
// end, however the transfer ended. Text that could not be written leaves the
// file as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/output_files.h"

namespace pqv::cli {

class ReceivedFile {
 public:
  ReceivedFile() = default;
  ~ReceivedFile();
  ReceivedFile(const ReceivedFile&) = delete;
  ReceivedFile& operator=(const ReceivedFile&) = delete;

  // Refuses a path that is a folder, a device, a link to either, a read-only
  // file or in a folder that is not there, and makes the file beside it.
  // False with *error in the program's words.
  bool Open(const std::string& path, std::string* error);
  // Adds text at the end, handed to the system at once. False once a write
  // has failed; the text is then no longer written.
  bool Append(std::string_view text);
  // Ends the file: what was written replaces the file. When nothing was
  // written, the file is left alone or made empty as asked. False with *error
  // when the text cannot be put in place: a failed write leaves the file as
  // it was; a failed move keeps what was written beside it and says where.
  enum class IfNothingWritten { kLeaveTheFile, kEmptyTheFile };
  bool Finish(IfNothingWritten if_nothing, std::string* error);

 private:
  std::unique_ptr<OutputFiles> files_;
  std::string shown_;
  int fd_ = -1;
  bool written_ = false;
  std::string failure_;  // of the first write that failed
};

}  // namespace pqv::cli
