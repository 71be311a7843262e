/*
 * Tests the decoding and escaping of DXF text by tables of cases. They cover the choice of
 * encoding, texts that decode, texts that are refused with a reason, and names that must survive
 * EscapeDxfText followed by DecodeDxfText. The byte strings are code page 936 unless the case's
 * encoding says otherwise.
 */
#include "export/dxf_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/utf8_text.h"

namespace pqv {
namespace {

using Kind = DxfEncoding::Kind;

TEST(DxfEncoding, FromTheVersionThenTheCodePage) {
  struct Case {
    const char* version;
    const char* code_page;
    Kind kind;
  } cases[] = {
      {"AC1021", "ANSI_936", Kind::kUtf8},  // R2007 on: UTF-8, whatever the code page says
      {"AC1032", "", Kind::kUtf8},
      {"AC1015", "ANSI_936", Kind::kCp936},
      {"AC1009", "ansi_936", Kind::kCp936},
      {"AC1018", "ANSI_1252", Kind::kCp1252},
      {"AC1015", "", Kind::kCp1252},
      {"", "", Kind::kCp1252},
      {"AC1015", "ANSI_950", Kind::kOther},
  };
  // Only the kind is compared; the name shows up in the refusal of the ANSI_950 text further down.
  for (const Case& c : cases) {
    EXPECT_EQ(DxfEncodingOf(c.version, c.code_page).kind, c.kind) << c.version << " " << c.code_page;
  }
}

TEST(DxfText, DecodesTheEncodingEscapesAndFormattingIntoCodePage936) {
  const DxfEncoding utf8 = DxfEncodingOf("AC1021", "");
  const DxfEncoding cp936 = DxfEncodingOf("AC1015", "ANSI_936");
  const DxfEncoding cp1252 = DxfEncodingOf("AC1015", "ANSI_1252");
  constexpr DxfTextKind kPlain = DxfTextKind::kPlain, kMText = DxfTextKind::kMText;
  // The encoding is held by reference, so the three above must outlive the table. Literals such as
  // "\xb5\xe3" "7" are split because a hex escape takes every hex digit that follows: unsplit, the
  // 7 would belong to \xe3.
  struct Case {
    const DxfEncoding& encoding;
    DxfTextKind kind;
    std::string text;
    std::string cp936;
  } cases[] = {
      {utf8, kPlain, "\xe7\x82\xb9" "7", "\xb5\xe3" "7"},  // 点7
      {cp936, kPlain, "\xb5\xe3" "7", "\xb5\xe3" "7"},
      // Bytes of a code page 936 drawing go through byte for byte, a second
      // byte that is a backslash too (乗 is 81 5C), and a lone lead byte.
      {cp936, kPlain, "\x81\x5cU+0041\xff", "\x81\x5cU+0041\xff"},
      {cp1252, kPlain, "\\U+68c0\\U+4FEE\\u+4e95", "\xbc\xec\xd0\xde\xbe\xae"},  // 检修井
      {cp936, kPlain, "K\\U+0031", "K1"},
      {cp1252, kPlain, "\\M+5B5E3" "7", "\xb5\xe3" "7"},  // a GB2312 character by its bytes
      {cp1252, kPlain, "caf\xe9", "caf\xa8\xa6"},         // é
      {cp936, kPlain, "45%%d %%p%%%%%u", "45\xa1\xe3 \xa1\xc0%"},  // °, ±, %, underline off
      {cp936, kPlain, "\\P{\\fArial;}", "\\P{\\fArial;}"},  // MTEXT's codes are text in TEXT
      {cp936, kMText, "{\\fSimSun|b0|i0|c134;\\H2.5x;\\C1;K1}", "K1"},
      {cp936, kMText, "\\A1;P\\~7\\P", "P 7\n"},
      {cp936, kMText, "a\\\\b\\{c\\}", "a\\b{c}"},
      {cp936, kMText, "\\LK\\l\\O1\\o\\S1^2;", "K11/2"},
      {cp1252, kPlain, "\\U+12", "\\U+12"},  // not an escape: taken as it stands
  };
  // In 45%%d %%p%%%%%u, %%d gives A1 E3, %%p gives A1 C0, %%% gives '%' and %%u gives nothing.
  for (const Case& c : cases) {
    std::string out, why;
    EXPECT_TRUE(DecodeDxfText(c.text, c.encoding, c.kind, &out, &why)) << c.text << ": " << why;
    EXPECT_EQ(out, c.cp936) << c.text;
  }
}

TEST(DxfText, RefusesWhatCodePage936CannotHoldOrTheEncodingDoesNotAllow) {
  struct Case {
    // Held by value here, as each case makes its own encoding.
    DxfEncoding encoding;
    std::string text;
    const char* why;
  } cases[] = {
      {DxfEncodingOf("AC1021", ""), "\xb5\xe3", "UTF-8"},            // not UTF-8
      {DxfEncodingOf("AC1015", ""), "\\U+2300", "代码页 936"},       // ⌀
      {DxfEncodingOf("AC1015", ""), "%%c", "代码页 936"},
      {DxfEncodingOf("AC1015", ""), "\x81", "1252"},                 // unassigned in 1252
      {DxfEncodingOf("AC1015", ""), "\\M+1889F", "\\M+1889F"},       // Japanese
      {DxfEncodingOf("AC1015", "ANSI_950"), "\xa4\xa4", "ANSI_950"},
      {DxfEncodingOf("AC1015", "ANSI_936"), std::string(kLongestDxfText + 1, 'N'), "文字长于 64 KiB"},
  };
  for (const Case& c : cases) {
    // The preset value shows that a refusal leaves the output untouched.
    std::string out = "unchanged", why;
    EXPECT_FALSE(DecodeDxfText(c.text, c.encoding, DxfTextKind::kPlain, &out, &why)) << c.text.substr(0, 20);
    // Some of the expected parts are Chinese only, so the test relies on Speak choosing Chinese.
    EXPECT_NE(why.find(c.why), std::string::npos) << c.text.substr(0, 20) << ": " << why;
    EXPECT_EQ(out, "unchanged");
  }
  // The code page that was refused above for its high bytes still gives its ASCII text.
  std::string ascii, why;
  EXPECT_TRUE(DecodeDxfText("K1", DxfEncodingOf("AC1015", "ANSI_950"), DxfTextKind::kPlain,
                            &ascii, &why));
  EXPECT_EQ(ascii, "K1");
}

TEST(DxfText, EscapedTextReadsBackAsTheSameBytes) {
  const DxfEncoding cp936 = DxfEncodingOf("AC1015", "ANSI_936");
  // Names that look like escapes or control codes, whole or cut off, and runs of '%' of several
  // lengths. In 81 5C the backslash is a second byte and must not be escaped, though U+ follows
  // it.
  for (const std::string name :
       {"K1", "\\U+0041", "a\\m+5b5e3", "\\", "a\\b", "%%d", "%%%", "%", "a%", "50%%%%",
        "\x81\x5cU+0041", "\xb5\xe3" "7%%p\\U+"}) {
    std::string back, why;
    ASSERT_TRUE(DecodeDxfText(EscapeDxfText(name), cp936, DxfTextKind::kPlain, &back, &why))
        << name << ": " << why;
    EXPECT_EQ(back, name) << EscapeDxfText(name);
  }
  // The loop would also pass if too much were escaped; this checks the written form itself.
  EXPECT_EQ(EscapeDxfText("K1 \xb5\xe3"), "K1 \xb5\xe3");  // nothing to escape: as it is
}

}  // namespace
}  // namespace pqv
