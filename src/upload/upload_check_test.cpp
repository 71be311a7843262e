#include "upload/upload_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/prepare_upload.h"
#include "upload/send_thread.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"

namespace pqv {
namespace {

using Notes = std::vector<LineNote>;

struct Checked {
  UploadJob job;
  UploadCheck check;
};

Checked Check(UploadBuilder build, const std::string& text) {
  Checked checked;
  checked.job = build(text, &checked.check);
  return checked;
}

// Every kind refuses the fields it sends when they hold a control byte or a
// number that is not finite, and only those: the same bytes where the record
// does not carry them pass.
TEST(UploadCheck, RefusesWhatWouldGoIntoARecordAndOnlyThat) {
  using std::string_literals::operator""s;
  struct Case { UploadBuilder build; std::string text; Notes faults; } cases[] = {
      // Coordinates: the name (and for the PQV900 the code) and the three numbers.
      {BuildTqx100CoordinateUpload, "P1,,1,2,3\r\nP\x02" "2,,1,2,3\r\n",
       {{2, "点名含有控制字节 STX (0x02)"}}},
      {BuildTqx100CoordinateUpload, "P1,K\x03,1,2,3\r\n", {}},  // the code never goes out
      {BuildTqx100CoordinateUpload, "P1,,1,2,3\x04\r\n", {}},   // nor what follows a number
      {BuildTqx250CoordinateUpload, "P1,,1e999,2,3\r\n", {{1, "东坐标不是有限的数 (inf)"}}},
      {BuildTqx250CoordinateUpload, "P1,,1,-0x1p2000,3\r\n", {{1, "北坐标不是有限的数 (-inf)"}}},
      {BuildTqx250CoordinateUpload, "P1,,1,2,NaN\r\n", {{1, "高程不是有限的数 (nan)"}}},
      {BuildTqx250CoordinateUpload, "P1,,1e-999,2,3\r\n", {}},   // a tiny number is zero
      {BuildPqv900CoordinateUpload, "P1,K\rZ,1,2,3\r\n", {{1, "编码含有控制字节 CR (0x0D)"}}},
      {BuildPqv900CoordinateUpload, "P\0" "1,KZ,1,2,3\r\n"s, {{1, "点名含有控制字节 NUL (0x00)"}}},
      {BuildPqv900CoordinateUpload, "P1,KZ,1,2,3\0\r\n"s, {}},  // a zero byte out of every field
      {BuildTqx250CoordinateUpload, "P1,,1,2\r\nP\x02,", {}},   // lines that give no record
      // Point codes: the code text as far as the item takes it, 10 bytes.
      {BuildPointCodeUpload, "1,A\x02" "B\r\n", {{1, "代码含有控制字节 STX (0x02)"}}},
      {BuildPointCodeUpload, "1,ABCDEFGHIJ\x04\r\n", {}},
      {BuildPointCodeUpload, "1\x04,AB\r\n", {}},               // the number is read, not sent
      {BuildPointCodeUpload, "1,A\rB\r\n", {}},                 // the CRs are taken out
      // Feature codes: each of the first 40 codes, as far as its 14 bytes.
      {BuildFeatureCodeUpload, "A,B\r\nC,D\x04\r\n", {{2, "特征码含有控制字节 EOT (0x04)"}}},
      {BuildFeatureCodeUpload, "ABCDEFGHIJKLMN\x03\r\n", {}},
      // Alignment: the whole line, up to the blank line that ends the upload.
      {BuildAlignmentUpload, "A\r\n\x04\r\nB\x03\r\n",
       {{2, "该行含有控制字节 EOT (0x04)"}, {3, "该行含有控制字节 ETX (0x03)"}}},
      {BuildAlignmentUpload, "A\r\n\r\n\x04\r\n", {}},
      // The window's line numbers: a line ends with CR LF, a lone LF does not end one.
      {BuildTqx250CoordinateUpload, "A,,1,2,3\nB,,1,2,3\r\nC\x02,,1,2,3\r\n",
       {{2, "点名含有控制字节 STX (0x02)"}}},
  };
  for (const Case& c : cases) {
    Checked checked = Check(c.build, c.text);
    EXPECT_EQ(checked.check.Faults().First(), c.faults) << testing::PrintToString(c.text);
    EXPECT_EQ(checked.check.Faults().Count(), c.faults.size()) << testing::PrintToString(c.text);
    // The check changes nothing of what the builder makes.
    EXPECT_EQ(checked.job, c.build(c.text, nullptr)) << testing::PrintToString(c.text);
  }
}

// A text with nothing to send is refused where the upload would send nothing;
// the TQX100 uploads would still send their end record, and ask first.
TEST(UploadCheck, ATextWithNothingToSendIsRefusedOrAskedAbout) {
  struct Kind { UploadBuilder build; bool asks; } kinds[] = {
      {BuildTqx100CoordinateUpload, true}, {BuildTqx250CoordinateUpload, false},
      {BuildPqv900CoordinateUpload, false}, {BuildPointCodeUpload, true},
      {BuildFeatureCodeUpload, false},      {BuildAlignmentUpload, false}};
  for (const Kind& kind : kinds) {
    for (std::string text : {"", "\r\n", "no data here\r\nnone\r\n"}) {
      PreparedUpload prepared = PrepareUpload(kind.build, text);
      if (kind.build == BuildAlignmentUpload && text.size() > 2) continue;  // every line is a record
      if (kind.build == BuildFeatureCodeUpload && text.size() > 2) continue;
      SCOPED_TRACE(testing::PrintToString(text));
      if (kind.asks) {
        EXPECT_EQ(prepared.refusal, "");
        EXPECT_EQ(prepared.question, Speak(kSendOnlyEndRecord));
        EXPECT_EQ(prepared.job, kind.build(text, nullptr));
        EXPECT_EQ(RecordsToSend(prepared.job.buffer), std::vector<std::string_view>{"_" + std::string(127, ' ')});
      } else {
        EXPECT_EQ(prepared.refusal, Speak(kNothingToUpload));
        EXPECT_EQ(prepared.question, "");
        EXPECT_TRUE(prepared.job.buffer.empty());
      }
    }
  }
  // A fault is refused, never asked about, even with nothing else to send.
  PreparedUpload faulty = PrepareUpload(BuildTqx100CoordinateUpload, "P\x02,,1,2,3\r\n");
  EXPECT_NE(faulty.refusal, "");
  EXPECT_EQ(faulty.question, "");
  PreparedUpload sent = PrepareUpload(BuildTqx100CoordinateUpload, "P7,KZ,512.3,1034.25,12\r\n");
  EXPECT_EQ(sent.refusal, "");
  EXPECT_EQ(sent.job, BuildTqx100CoordinateUpload("P7,KZ,512.3,1034.25,12\r\n"));
  // An alignment that begins with a blank line sends nothing.
  EXPECT_EQ(PrepareUpload(BuildAlignmentUpload, "\r\nA\r\n").refusal, Speak(kNothingToUpload));
}

// The TQX100 mark "_" hidden as the second byte of a Chinese character
// (0x5F: 沖, 羅, 確, 臺 and more) is named with the character, as the user
// sees it; the mark itself as before.
TEST(UploadCheck, AFieldMarkInsideAChineseCharacterIsNamedWithIt) {
  struct Case { UploadBuilder build; std::string text; Notes faults; } cases[] = {
      {BuildTqx100CoordinateUpload, "\x9b\x5f" "1,,1,2,3\r\n", {{1, "点名中的\"沖\"含有字段标记字节 0x5F"}}},
      {BuildTqx100CoordinateUpload, "A\xc5\x5f\xb4\x5f,,1,2,3\r\n", {{1, "点名中的\"臺\"含有字段标记字节 0x5F"}}},
      {BuildTqx100CoordinateUpload, "P_1,,1,2,3\r\n", {{1, "点名含有字段标记 _"}}},
      {BuildTqx100CoordinateUpload, "\xd6\xd0_,,1,2,3\r\n", {{1, "点名含有字段标记 _"}}},  // 中, then the mark
      {BuildTqx100CoordinateUpload, "\xd6\xd0\xce\xc4,,1,2,3\r\n", {}},
      {BuildPointCodeUpload, "1,A\xc1\x5f\r\n", {{1, "代码中的\"羅\"含有字段标记字节 0x5F"}}},
      {BuildTqx250CoordinateUpload, "\x9b\x5f,,1,2,3\r\n", {}},  // no field marks there
  };
  for (const Case& c : cases) {
    Checked checked = Check(c.build, c.text);
    EXPECT_EQ(checked.check.Faults().First(), c.faults) << testing::PrintToString(c.text);
  }
  EXPECT_EQ(PrepareUpload(BuildTqx100CoordinateUpload, "\x9b\x5f" "1,,1,2,3\r\n").refusal,
            Speak(kUploadRefused) + "\n第1行: 点名中的\"沖\"含有字段标记字节 0x5F");
}

TEST(UploadCheck, TheRefusalListsTheFirstLinesAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "P\x02,,1,2,3\r\n";
  PreparedUpload prepared = PrepareUpload(BuildTqx250CoordinateUpload, text);
  std::string expected = Speak(kUploadRefused);
  for (int line = 1; line <= 10; ++line) {
    expected += "\n第" + std::to_string(line) + "行: 点名含有控制字节 STX (0x02)";
  }
  expected += "\n另有 990 处";
  EXPECT_EQ(prepared.refusal, expected);
  EXPECT_TRUE(prepared.job.buffer.empty());
}

// The number fields of a coordinate record: "/Dg N,E,H,name", "name,E,N,H,code",
// and in the TQX100's stream the sign and digits after "_ x", "_ y", "_ z".
std::vector<std::string_view> NumbersOf(UploadBuilder build, std::string_view record) {
  std::vector<std::string_view> numbers;
  auto fields = [&](std::string_view rest, std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < first + count; ++i) {
      std::size_t comma = rest.find(',');
      if (i >= first) numbers.push_back(rest.substr(0, comma));
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
  };
  if (build == BuildTqx250CoordinateUpload) fields(record.substr(4), 0, 3);
  if (build == BuildPqv900CoordinateUpload) fields(record, 1, 3);
  if (build == BuildTqx100CoordinateUpload) {
    for (std::size_t at = record.find("_ "); at != std::string_view::npos;
         at = record.find("_ ", at + 1)) {
      std::string_view token = record.substr(at + 3);
      numbers.push_back(token.substr(0, token.find('_')));
    }
  }
  return numbers;
}

// Random texts of the bytes that matter: whatever passes the check sends no
// record that holds a control byte of the line or a number written from
// infinity or NaN.
TEST(UploadCheck, WhatPassesSendsNoControlByteAndNoNumberThatIsNotFinite) {
  const UploadBuilder builders[] = {BuildTqx100CoordinateUpload, BuildTqx250CoordinateUpload,
                                    BuildPqv900CoordinateUpload, BuildPointCodeUpload,
                                    BuildFeatureCodeUpload,      BuildAlignmentUpload};
  const std::string pieces[] = {",", ",", ",", " ", "\r\n", "\n", "\r", std::string(1, '\0'),
                                "\x02", "\x03", "\x04", "P1", "12.5", "-3", "1e999", "inf",
                                "nan", "0x1p2000", "A", "\xb5\xc6"};
  std::mt19937 random(15);
  int passed = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (auto i = random() % 30; i > 0; --i) text += pieces[random() % std::size(pieces)];
    for (UploadBuilder build : builders) {
      PreparedUpload prepared = PrepareUpload(build, text);
      if (!prepared.refusal.empty()) continue;
      ++passed;
      for (std::string_view record : RecordsToSend(prepared.job.buffer)) {
        ASSERT_EQ(FirstFramingByte(record), -1) << testing::PrintToString(text);
        for (std::string_view number : NumbersOf(build, record)) {
          ASSERT_TRUE(std::isfinite(ParseDouble(number))) << testing::PrintToString(text);
          ASSERT_EQ(number.find_first_of("in"), std::string_view::npos) << number;
        }
      }
    }
  }
  EXPECT_GT(passed, 1000);  // the texts are not all refused
}

}  // namespace
}  // namespace pqv
