/*
 * Checks on every platform what WriteFileReplacing leaves in a folder: the exact bytes and no
 * second file after success, nothing at all after a refusal.
 */
#include "archive/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/testing/temp_folder.h"

namespace pqv::archive {
namespace {

using test::TempFolder;

TEST(WriteFileReplacing, WritesANewFileOrReplacesARegularOneWholeAndLeavesNothingElse) {
  // The explicit length of 8 keeps the text from ending at its zero byte. The line ends would show
  // a translation if the file were not written in binary mode.
  const std::string bytes = std::string("A\r\n\nB\0\x04\xff", 8);
  struct Case {
    const char* what;
    const char* existing;  // nullptr: none
  };
  // The old content has 31 bytes against 8 new ones, so a tail left by overwriting in place would
  // show.
  const Case cases[] = {{"a new file", nullptr}, {"a longer file", "0123456789012345678901234567890"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    if (c.existing) dir.Write("out.txt", c.existing);
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(dir / "out.txt", bytes, &error)) << error;
    EXPECT_EQ(dir.Read("out.txt"), bytes);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left beside it";
  }
}

TEST(WriteFileReplacing, RefusesAFolderANameWithoutFileAndAMissingFolder) {
  TempFolder dir;
  dir.MakeFolder("folder");
  // The second target is the folder's path with a slash at its end, so it names no file.
  for (const std::string& target : {dir / "folder", dir / "folder" + "/", dir / "missing/out.txt"}) {
    SCOPED_TRACE(target);
    std::string error;
    EXPECT_FALSE(WriteFileReplacing(target, "x", &error));
    EXPECT_NE(error.find("无法写入"), std::string::npos) << error;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace pqv::archive
