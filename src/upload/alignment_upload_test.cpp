#include "upload/alignment_upload.h"

#include <gtest/gtest.h>

#include "upload/upload_records.h"

namespace pqv {
namespace {

TEST(AlignmentUpload, EveryLineIsARecordWithoutItsCarriageReturns) {
  struct Case { std::string text; std::vector<std::string> records; } cases[] = {
      {"", {""}},
      {"H1 100\r\nH2\t200\r\nH3 ,x\r\n", {"H1 100", "H2\t200", "H3 ,x", ""}},
      {"A\r\nB", {"A", "B"}},                        // a last line without its end
      {"A\r\nB\r\n\r\nC\r\nD\r\n", {"A", "B", "", "C", "D", ""}},  // blank line: empty record
      {"\r\nA\r\n", {"", "A", ""}},
      {"A\rB\r\r\nC", {"AB", "C"}},                  // every CR goes
      {"A\nB\n\nC\n", {"A", "B"}},                   // two bare LFs end the walk
      {"\nA", {}},
      {"A\x02" "B\r\n", {"A", "B", ""}},              // the separator splits a line
      {std::string("A\0B\r\n", 5), {"AB", ""}},      // no zero byte reaches a record
  };
  for (const auto& c : cases) {
    UploadJob job = BuildAlignmentUpload(c.text);
    EXPECT_EQ(job.buffer, JoinRecords(c.records)) << c.text;
    EXPECT_EQ(job.mode, 3);
    EXPECT_EQ(job.header_flag, 0);
  }
}

TEST(AlignmentUpload, LongLinesAreKeptWhole) {
  std::string line(1000, 'L');
  EXPECT_EQ(BuildAlignmentUpload(line).buffer, JoinRecords({line}));
}

}  // namespace
}  // namespace pqv
