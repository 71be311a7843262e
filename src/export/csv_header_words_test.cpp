// Every word of the header words' table heads its column in a CSV, in the
// letter case and code page a spreadsheet may write it.
#include <gtest/gtest.h>

#include <string>

#include "core/testing/temp_folder.h"
#include "core/utf8_text.h"
#include "export/csv_columns.h"
#include "export/point_import.h"

namespace pqv {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

TEST(CsvHeaderWords, EachWordHeadsItsFieldsColumn) {
  test::TempFolder dir;
  for (const NamedHeaderWord& entry : HeaderWords()) {
    // The header of the usual words, with this one for its field.
    std::string header[5] = {"name", "east", "north", "height", "code"};
    header[static_cast<int>(entry.word.field)] = std::string(entry.name);
    std::string cp936;
    ASSERT_TRUE(Utf8ToCp936(Upper(std::string(entry.name)), &cp936)) << entry.name;
    for (const std::string& word : {std::string(entry.name), cp936}) {
      header[static_cast<int>(entry.word.field)] = word;
      dir.Write("words.csv", header[0] + "," + header[1] + "," + header[2] + "," + header[3] + "," +
                                 header[4] + "\r\nP1,100,200,3,C\r\n");
      const ImportResult result = ImportPoints(dir / "words.csv", ImportOptions{});
      ASSERT_TRUE(result.ok) << entry.name << ": " << result.message;
      EXPECT_EQ(result.text, "P1,C,100.000,200.000,3.000\r\n") << entry.name;
    }
  }
}

}  // namespace
}  // namespace pqv
