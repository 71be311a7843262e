// Texts that the fuzz targets (fuzz/upload_fuzz.cpp) found putting a byte that
// frames records, or a number that is not finite, into the records of an
// upload. Each is refused now, naming its line and field, and nothing of it
// goes out.
#include <gtest/gtest.h>

#include <string>

#include "core/line_notes.h"
#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/prepare_upload.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"

namespace pqv {
namespace {

std::string ControlByte(const char* what, char byte) {
  return std::string(what) + "含有控制字节 " + FramingByteName(byte);
}

TEST(UploadFuzzFindings, EachIsRefusedWithItsLineAndNothingIsSent) {
  const std::string point = "K1,导线点,3521.406,4862.118,48.275\r\n";
  struct Finding {
    const char* kind;
    UploadBuilder build;
    std::string text;
    std::string note;  // the refusal's line for it
  } findings[] = {
      // A CR inside a name split the TQX100's coordinate stream.
      {"tqx100 name", BuildTqx100CoordinateUpload, point + "K\r点,导线点,3548.730,4951.604,48.913\r\n",
       "第2行: " + ControlByte("点名", '\r')},
      {"tqx250 name", BuildTqx250CoordinateUpload, point + "\r75K2,导线点,3548.730,4951.604,48.913\r\n",
       "第2行: " + ControlByte("点名", '\r')},
      {"pqv900 code", BuildPqv900CoordinateUpload, point + "P2,K\r2点,0,3548.73,48.139\r\n",
       "第2行: " + ControlByte("编码", '\r')},
      // 1e400 read as infinity and went out as "inf".
      {"pqv900 number", BuildPqv900CoordinateUpload, point + "P2,路边线,4968.82,1e400,48\r\n",
       "第2行: 北坐标不是有限的数 (inf)"},
      // An EOT inside an alignment line ended the upload at the instrument.
      {"alignment line", BuildAlignmentUpload, "XSECT,150.000,-6.000,0.120,0.00\x04" "0,3.000\r\n",
       "第1行: " + ControlByte("该行", '\x04')},
      // An STX inside a code text split its 128-byte record in two.
      {"pcode text", BuildPointCodeUpload, "1,导线点\r\n30,行道\x02树\r\n", "第2行: " + ControlByte("代码", '\x02')},
      {"features code", BuildFeatureCodeUpload, "路边线,街\x04道\r\n", "第1行: " + ControlByte("特征码", '\x04')},
      {"features code", BuildFeatureCodeUpload, "路灯\r\n0\x03" "6kV,电杆\r\n", "第2行: " + ControlByte("特征码", '\x03')},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.kind);
    PreparedUpload upload = PrepareUpload(f.build, f.text);
    EXPECT_EQ(upload.refusal, Speak(kUploadRefused) + "\n" + f.note);
    EXPECT_EQ(upload.job, UploadJob{});
  }
}

// The TQX100 reads its coordinate and PCODE streams as fields that '_' ends:
// a '_' in a name or a code text splits it, and every field after it lands in
// the wrong place ("A_B" comes back as the point "A" with its numbers moved,
// and the next point as " z+000003000"). The uploads sent it without a word.
TEST(UploadFuzzFindings, AnUnderscoreInATqx100FieldIsRefusedWithItsLine) {
  struct Finding {
    const char* kind;
    UploadBuilder build;
    const char* text;
  } findings[] = {
      {"tqx100 name", BuildTqx100CoordinateUpload, "K1,导线点,3521.406,4862.118,48.275\r\nA_B,导线点,1,2,3\r\n"},
      {"pcode text", BuildPointCodeUpload, "1,导线点\r\n2,ab_c\r\n"},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.kind);
    PreparedUpload upload = PrepareUpload(f.build, f.text);
    EXPECT_NE(upload.refusal.find("第2行: "), std::string::npos) << upload.refusal;
    EXPECT_NE(upload.refusal.find("含有字段标记 _"), std::string::npos) << upload.refusal;
    EXPECT_EQ(upload.job, UploadJob{});
  }
}

}  // namespace
}  // namespace pqv
