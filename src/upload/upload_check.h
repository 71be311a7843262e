// What an upload's text holds that cannot go to the instrument as it stands,
// and whether it holds anything to send at all. The record builders fill it in
// as they read the lines; the program and the command-line tool refuse the
// upload, before anything is sent, unless it passes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/language_text.h"
#include "core/line_notes.h"
#include "upload/upload_lines.h"

namespace pqv {

inline constexpr Text kUploadRefused{"The text holds what cannot be uploaded; nothing was sent:",
                                     "文本中有不能上传的内容,没有发送任何数据:"};
inline constexpr Text kNothingToUpload{"The text holds no data to upload; nothing was sent.",
                                       "文本中没有可上传的数据,没有发送任何数据。"};
// Asked (with No the default) when the text gives nothing but the upload
// still sends a record of its own: the TQX100's end record, which the
// instrument may take as the order to clear what it holds.
inline constexpr Text kSendOnlyEndRecord{"The text holds no data to upload. Send all the same (the end record only)?",
                                         "文本中没有可上传的数据。仍然发送(只发送结束记录)?"};

class UploadCheck {
 public:
  // Bytes of the line that go into a record as they stand (what names the
  // field in the reason): a byte that frames records on the line, ends a text
  // or splits the upload buffer (STX, ETX, EOT, CR, LF, NUL) is refused.
  void Field(const UploadTextLine& line, const Text& what, std::string_view bytes);
  // Records whose fields begin with a mark of their own (the TQX100 streams'
  // '_'): the mark inside a field would split it, so Field refuses it too.
  void UseFieldMark(char mark) { field_mark_ = mark; }
  // A number the record is written from: infinity and NaN are refused.
  void Number(const UploadTextLine& line, const Text& what, double value);
  // The line gives the instrument something.
  void Taken() { ++taken_; }

  const LineNotes& Faults() const { return faults_; }
  // Nothing refused, and no line gave the instrument anything.
  bool NothingTaken() const { return faults_.Empty() && taken_ == 0; }
  // The message that refuses the upload (UTF-8); empty when it passed.
  std::string Refusal() const;

 private:
  LineNotes faults_;
  std::size_t taken_ = 0;
  char field_mark_ = '\0';
};

}  // namespace pqv
