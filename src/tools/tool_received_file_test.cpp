/*
 * Runs ReceivedFile against real temporary folders and looks at two things after each run: what
 * the target holds and how many entries lie in its folder. The count shows whether a working file
 * was left behind. The cases go from a normal end through an abandoned and a refused file to one
 * whose final move fails.
 */
#include "tools/tool_received_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/testing/temp_folder.h"

namespace pqv::cli {
namespace {

using test::TempFolder;
using If = ReceivedFile::IfNothingWritten;

size_t EntriesIn(const std::string& folder) {
  // The empty braces make a default directory_iterator, which is the end of the walk.
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ReceivedFile, ReplacesTheFileOnlyAtTheEndAndOnlyWithWhatWasWritten) {
  // The explicit length keeps the NUL byte, at which a plain C string would stop. The old content
  // must come back byte for byte, with no translation of line ends or characters.
  const std::string old = std::string("PT1,1.000\r\n\0\xb5\xe3", 13);
  struct Case {
    const char* name;
    bool there;
    std::string written;
    If if_nothing;
    bool file_after;
    std::string after;
  } cases[] = {
      {"text over a file", true, std::string("A\r\n\0B", 5), If::kLeaveTheFile, true, std::string("A\r\n\0B", 5)},
      {"text, no file", false, "A\r\n", If::kLeaveTheFile, true, "A\r\n"},
      {"nothing, file left", true, "", If::kLeaveTheFile, true, old},
      {"nothing, no file made", false, "", If::kLeaveTheFile, false, ""},
      {"nothing, file emptied", true, "", If::kEmptyTheFile, true, ""},
      {"nothing, empty file made", false, "", If::kEmptyTheFile, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    if (c.there) dir.Write("received.txt", old);
    std::string error;
    {
      ReceivedFile file;
      ASSERT_TRUE(file.Open(dir / "received.txt", &error)) << error;
      // One byte per call, so "A\r\n\0B" takes five Appends that must join up in order. An empty
      // text makes no call at all, which is the case if_nothing decides.
      for (char byte : c.written) EXPECT_TRUE(file.Append(std::string(1, byte)));
      if (c.there) {
        EXPECT_EQ(dir.Read("received.txt"), old) << "untouched until the end";
      }
      EXPECT_TRUE(file.Finish(c.if_nothing, &error)) << error;
    }
    EXPECT_EQ(std::filesystem::exists(dir / "received.txt"), c.file_after);
    if (c.file_after) {
      EXPECT_EQ(dir.Read("received.txt"), c.after);
    }
    // Counted after the inner scope, when the destructor has run: one entry is the target itself,
    // and a second would be a leftover.
    EXPECT_EQ(EntriesIn(dir.Path()), c.file_after ? 1u : 0u) << "nothing left beside it";
  }
}

TEST(ReceivedFile, GivenUpBeforeTheEndLeavesTheFileAndNothingBesideIt) {
  TempFolder dir;
  dir.Write("received.txt", "old");
  std::string error;
  {
    // No Finish is called in this scope, so the destructor alone has to remove the text already
    // appended.
    ReceivedFile file;
    ASSERT_TRUE(file.Open(dir / "received.txt", &error)) << error;
    EXPECT_TRUE(file.Append("A\r\n"));
  }
  EXPECT_EQ(dir.Read("received.txt"), "old");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(ReceivedFile, RefusesWhatIsNoFileBeforeAnythingIsMade) {
  TempFolder dir;
  dir.MakeFolder("folder");
  // A folder with and without its trailing slash, a parent that does not exist, and an empty path.
  const std::string cases[] = {dir / "folder", dir / "folder/", dir / "no-such-folder/received.txt", ""};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    ReceivedFile file;
    std::string error;
    EXPECT_FALSE(file.Open(path, &error));
    // rfind from position 0 can match at the start alone, so this tests that the message begins
    // with these words and the path as it was given.
    EXPECT_EQ(error.rfind("无法写入 " + path + ": ", 0), 0u) << error;
  }
  // The one entry is the folder made above.
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

TEST(ReceivedFile, WhatCannotBePutInPlaceIsKeptBesideItAndSaidWhere) {
  TempFolder dir;
  ReceivedFile file;
  std::string error;
  ASSERT_TRUE(file.Open(dir / "received.txt", &error)) << error;
  EXPECT_TRUE(file.Append("A\r\nB"));
  // Meanwhile a folder with a file in it took the name.
  dir.Write("received.txt/other", "x");
  // A folder that is not empty cannot be replaced by a file, so the move fails after the text was
  // written and closed without trouble.
  EXPECT_FALSE(file.Finish(If::kLeaveTheFile, &error));
  const std::string said = "\n收到的文本保存在 ";
  const size_t where = error.find(said);
  ASSERT_NE(where, std::string::npos) << error;
  EXPECT_EQ(error.rfind("无法写入 " + (dir / "received.txt"), 0), 0u) << error;
  // Finish adds the path last, so the rest of the message is the path and nothing else.
  const std::string kept = error.substr(where + said.size());
  std::ifstream in(std::filesystem::u8path(kept), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "A\r\nB") << error;
  // What took the name must survive the failed move too.
  EXPECT_EQ(dir.Read("received.txt/other"), "x");
}

}  // namespace
}  // namespace pqv::cli
