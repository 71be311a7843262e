// What a console is given of the tools' output: characters, whole, whatever
// pieces the bytes come in.
#include "tools/tool_console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqv::cli {
namespace {

using enum TextEncoding;

// 导线点 in code page 936 and in UTF-8.
const std::string kCp936Bytes = "\xb5\xbc\xcf\xdf\xb5\xe3";
// Three bytes a character, nine in all, against two and six in code page 936.
const std::string kUtf8Bytes = "\xe5\xaf\xbc\xe7\xba\xbf\xe7\x82\xb9";

struct Piece {
  std::string bytes;
  TextEncoding encoding;
  // Empty when every byte of the piece still waits.
  std::u16string shown;  // what the console is given for it
};

// Two cases traced: "A\xb5" ends in one lead byte, an odd run, so only A is shown and 0xb5 waits
// until 0xbc completes the pair. After "\xe9\x80" a code page 936 write makes Take call Rest
// first, and each of the two stranded bytes becomes its own U+FFFD ahead of the new text.
TEST(ConsoleText, ShowsWholeCharactersWhereverTheBytesArePartedAndWaitsForTheRest) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::u16string rest;
  } cases[] = {
      {"code page 936 data", {{"K1," + kCp936Bytes + ",1\r\n", kCp936, u"K1,导线点,1\n"}}, u""},
      {"a pair parted", {{"A\xb5", kCp936, u"A"}, {"\xbc" "B", kCp936, u"导B"}}, u""},
      {"CR LF parted", {{"A\r", kCp936, u"A"}, {"\nB", kCp936, u"\nB"}}, u""},
      {"a lone LF, as a TQX100 download has", {{"A\r\n\nB", kCp936, u"A\n\nB"}}, u""},
      {"control bytes show as their marks", {{"R\x02", kCp936, u"R\u2402"}}, u""},
      {"the euro sign", {{"\x80", kCp936, u"\u20AC"}}, u""},
      {"a lead byte at the very end", {{"A\xb5", kCp936, u"A"}}, u"\uEFB5"},
      {"UTF-8 messages", {{kUtf8Bytes + "\n", kUtf8, u"导线点\n"}}, u""},
      {"UTF-8 byte by byte",
       {{"\xe9", kUtf8, u""}, {"\x80", kUtf8, u""}, {"\x9a", kUtf8, u"通"}}, u""},
      {"UTF-8 four bytes", {{"\xf0\x9f", kUtf8, u""}, {"\x98\x80!", kUtf8, u"\U0001F600!"}}, u""},
      {"not UTF-8", {{"a\xff" "b\xc0\xaf", kUtf8, u"a\uFFFDb\uFFFD\uFFFD"}}, u""},
      {"another encoding gives up what waits",
       {{"\xe9\x80", kUtf8, u""}, {kCp936Bytes, kCp936, u"\uFFFD\uFFFD导线点"}}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One object for all pieces of a case, since the waiting bytes live in it, and a new one for
    // the next case so that nothing carries over.
    ConsoleText console;
    for (const Piece& piece : c.pieces) EXPECT_EQ(console.Take(piece.bytes, piece.encoding), piece.shown);
    // An empty rest also proves that the last piece held nothing back.
    EXPECT_EQ(console.Rest(), c.rest);
  }
}

}  // namespace
}  // namespace pqv::cli
