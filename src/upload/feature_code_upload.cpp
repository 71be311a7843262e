#include "upload/feature_code_upload.h"

#include <string>

#include "upload/upload_lines.h"
#include "upload/upload_records.h"

namespace pqv {
namespace {

constexpr int kMostCodesPerRecord = 40;
constexpr std::size_t kLongestCode = 14;

std::string FeatureRecord(std::string_view line) {
  std::string record = "/Dh ";
  int count = 0;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) comma = line.size();
    std::string code(line.substr(start, comma - start));
    start = comma + 1;

    std::erase(code, ' ');
    if (code.empty()) continue;
    if (++count > kMostCodesPerRecord) break;
    if (count > 1) record += ',';
    record.append(code, 0, kLongestCode);
  }
  return record;
}

}  // namespace

UploadJob BuildFeatureCodeUpload(std::string_view text) {
  std::vector<std::string> records;
  for (std::string& line : UploadLines(text)) {
    std::erase(line, '\r');
    if (!line.empty()) records.push_back(FeatureRecord(line));
  }
  UploadJob job;
  job.buffer = JoinRecords(records);
  job.header_flag = 0;
  job.mode = 2;
  return job;
}

}  // namespace pqv
