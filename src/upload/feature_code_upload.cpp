/*
 * Turns each text line into one record and, when a check is given, shows it the codes of the same
 * line as stored. Both passes go through ForEachSentCode, so splitting, cutting and the limit
 * follow the same rules.
 */
#include "upload/feature_code_upload.h"

#include <functional>
#include <string>

#include "upload/record_writer.h"
#include "upload/upload_lines.h"

namespace pqv {
namespace {

constexpr int kMostCodesPerRecord = 40;
constexpr std::size_t kLongestCode = 14;

// Every code of the line that goes into its record, in order: a field between
// commas with its spaces removed, if anything is left, cut to 14 bytes; the
// first 40 of them.
void ForEachSentCode(std::string_view line, const std::function<void(std::string_view)>& visit) {
  int count = 0;
  std::string code;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) comma = line.size();
    code.assign(line.substr(start, comma - start));
    // Must move on before the empty test, or an empty field would repeat for ever. "A,,B" gives
    // starts 0, 2, 3, then 5, past its size of 4, which ends the loop.
    start = comma + 1;

    std::erase(code, ' ');
    if (code.empty()) continue;
    if (++count > kMostCodesPerRecord) break;
    // The view points into code, which the next field overwrites, so visit must not keep it.
    visit(std::string_view(code).substr(0, kLongestCode));
  }
}

}  // namespace

UploadJob BuildFeatureCodeUpload(std::string_view text, UploadCheck* check) {
  UploadJob job;
  job.buffer = WriteRecords([text](RecordWriter& out, UploadCheck* checking) {
    std::string line, stored;
    WalkUploadLines(text, [&](const UploadTextLine& walked) {
      line.assign(walked.bytes);
      std::erase(line, '\r');
      if (line.empty()) return;
      out.Append("/Dh ");
      // A line of only commas or spaces still sends a bare "/Dh ".
      bool first = true;
      ForEachSentCode(line, [&](std::string_view code) {
        if (!first) out.Append(",");
        first = false;
        out.Append(code);
      });
      out.EndRecord();
      if (checking) {
        stored.assign(walked.as_stored);
        std::erase(stored, '\r');
        ForEachSentCode(stored,
                        [&](std::string_view code) { checking->Field(walked, {"feature code", "特征码"}, code); });
        checking->Taken();
      }
    });
  }, check);
  job.header_flag = 0;
  job.mode = 2;
  return job;
}

}  // namespace pqv
