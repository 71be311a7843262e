// Texts that the fuzz targets (fuzz/convert_fuzz.cpp) found converting into
// lines that the uploads read otherwise than the conversion meant: a zero
// byte, which the uploads leave out, copied into a code or a number. The
// conversions keep the bytes and now warn of the line.
#include <gtest/gtest.h>

#include <string>

#include "convert/pqv900_coordinates.h"
#include "convert/testing/tqx250_test_records.h"
#include "convert/tqx250_coordinates.h"
#include "core/line_notes.h"

namespace pqv {
namespace {

using testing_records::Record;

TEST(ConvertFuzzFindings, ZeroBytesCopiedIntoTheOutputAreWarnedOfByLine) {
  const std::string nul(1, '\0');
  const std::string tqx250_point = Record("08TP", {{4, "K1"}, {20, "4862.118"}, {36, "3521.406"},
                                                   {52, "48.275"}, {68, "导线点"}}) + "\r\n";
  struct Finding {
    const char* kind;
    ConversionResult (*convert)(std::string_view);
    std::string text;
    std::string note;
  } findings[] = {
      {"tqx250 code", ConvertTqx250Coordinates,
       tqx250_point + Record("08TP", {{4, "P5"}, {20, "4945.217"}, {36, "3574.326"}, {52, "48.911"},
                                      {68, nul + nul + nul + nul}}) + "\r\n",
       "第2行: 编码含有控制字节 " + FramingByteName('\0')},
      {"pqv900 number", ConvertPqv900Coordinates,
       "P1,4921." + nul + "370,3568.5120,48.6520,路边线\r\n",
       "第1行: 东坐标含有控制字节 " + FramingByteName('\0')},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.kind);
    ConversionResult result = f.convert(f.text);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_NE(result.text.find(nul), std::string::npos);  // kept as it was
    EXPECT_EQ(result.warnings.Listing(), f.note);
  }
}

}  // namespace
}  // namespace pqv
