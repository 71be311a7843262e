#include "convert/pcode_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace pqv {
namespace {

// A downloaded line: STX, the record filled up to 128 bytes, whatever follows, CR LF.
std::string Line(std::string record, std::string after = "") {
  record.resize(128, ' ');
  return "\x02" + record + after + "\r\n";
}

const std::string kHouse = "\xb7\xbf\xce\xdd";  // 房屋 as stored

TEST(EncodePointCodes, WritesOneNumberedCodePerLine) {
  // Eight items fill 120 bytes; the ninth runs on into the second record.
  const std::string items = "_:003KZ        _:012" + kHouse + "      _:050DIANXIANGA" +
                            "_:001A         _:002B         _:004C         _:005D         " +
                            "_:006E         _:049SPLITITEM";
  const std::string first_record = items.substr(0, 128);
  const std::string second_record = items.substr(128) + "_";
  const std::string listing = "3,KZ        \r\n12," + kHouse + "      \r\n50,DIANXIANGA\r\n"
                              "1,A         \r\n2,B         \r\n4,C         \r\n5,D         \r\n"
                              "6,E         \r\n49,SPLITITEM\r\n";
  struct Case {
    const char* what;
    std::string text;
    std::string output;
  } cases[] = {
      // The second record holds no ':' at all, only the rest of the ninth code
      // and the end mark; it is read all the same, or that code would be lost.
      {"a list over two records, the last item split between them",
       Line(first_record) + Line(second_record), listing},
      {"blank lines and stray CR and LF bytes between records",
       Line(first_record) + "\r\n\n\r" + Line(second_record), listing},
      {"a line without ':' adds nothing; a field running on waits for the next line read",
       Line(std::string(126, ' ') + "_Z", ":") + Line("NO COLON_HERE_") + Line(":007Q_"),
       "7,Q\r\n"},
      {"bytes before the first '_' are passed over", Line("xx:1_:007Q_"), "7,Q\r\n"},
      {"a ':' after the 128th byte still makes the line accepted",
       Line(std::string(120, ' ') + "_Z", ":") + Line("_:010T_"), "10,T\r\n"},
      {"127 bytes and the CR are a record",
       "_:020" + std::string(122, 'W') + "\r\n" + Line("_:001A_"),
       "20," + std::string(122, 'W') + "\r\r\n1,A\r\n"},
      {"a field with no code text is no code", Line("_:005_:006X_"), "6,X\r\n"},
      {"bytes before the ':' of a field and odd numbers", Line("_ab:012X_:-01Y_:AB Z_"),
       "12,X\r\n-1,Y\r\n0,Z\r\n"},
      {"the same number twice gives two lines", Line("_:001A_:001B_"), "1,A\r\n1,B\r\n"},
  };
  for (const auto& c : cases) {
    ConversionResult result = EncodePointCodes(c.text);
    EXPECT_TRUE(result.ok) << c.what;
    EXPECT_EQ(result.text, c.output) << c.what;
  }
}

TEST(EncodePointCodes, FailsWhenNoCodeIsFound) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"one line without a line end", "\x02_:001A_" + std::string(120, ' ')},
      {"begins with LF", "\n" + Line("_:001A_")},
      {"126 bytes and the CR are too short",
       "_:020" + std::string(121, 'W') + "\r\n" + Line("_ :_")},
      {"coordinate data", Line("_+P1        _ x+000001000_ y+000002000_ z+000003000_")},
      {"only the end mark", Line("_")},
  };
  for (const auto& c : cases) {
    ConversionResult result = EncodePointCodes(c.text);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, "转换失败") << c.what;
  }
}

}  // namespace
}  // namespace pqv
