/*
 * Checks on a POSIX system that WriteFileReplacing turns down special files, links and a read-only
 * file, with the right reason in its message and the folder left as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "archive/export_file.h"
#include "core/testing/temp_folder.h"

namespace pqv::archive {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(WriteFileReplacing, RefusesWhatIsNoWritableFileAndTouchesNothing) {
  TempFolder dir;
  dir.MakeFolder("folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory_symlink(dir / "folder", dir / "link-to-folder");
  fs::create_symlink("/dev/null", dir / "link-to-device");
  fs::create_symlink(dir / "gone", dir / "dangling");
  dir.Write("read-only.txt", "kept");
  chmod((dir / "read-only.txt").c_str(), 0444);
  // says is a piece of the Chinese message, so a refusal for the wrong reason fails the case too.
  struct Case {
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"fifo", "不是一个普通文件"},          {"link-to-folder", "指向文件夹的链接"},
      {"link-to-device", "指向设备的链接"}, {"dangling", "它指向的文件不存在"},
      {"read-only.txt", "只读"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(WriteFileReplacing(dir / c.name, "new", &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  // The device named directly, where the case above reaches it through a link.
  EXPECT_FALSE(WriteFileReplacing("/dev/null", "new", &error));
  EXPECT_NE(error.find("设备"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("read-only.txt"), "kept");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  // Had the dangling link been followed for writing, its target would exist now.
  EXPECT_FALSE(fs::exists(dir / "gone"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

}  // namespace
}  // namespace pqv::archive
