/*
 * Checks the archive path once with LOCALAPPDATA set and once without it.
 */
#include <gtest/gtest.h>

#include "archive/archive_location.h"
#include "serial/testing/test_host.h"

namespace pqv::archive {
namespace {

TEST(ArchiveLocation, IsInTheLocalApplicationDataFolder) {
  {
    // The block ends this override before the next one starts.
    test::ScopedEnv local("LOCALAPPDATA", "C:\\Users\\a\\AppData\\Local");
    EXPECT_EQ(DefaultArchivePath(), "C:\\Users\\a\\AppData\\Local\\PQV120\\archive.sqlite");
  }
  // Without the variable, the system's own folder.
  test::ScopedEnv local("LOCALAPPDATA", nullptr);
  const std::string path = DefaultArchivePath();
  EXPECT_FALSE(path.empty());
  // The folder depends on the machine, so only the tail is compared.
  EXPECT_NE(path.find("\\PQV120\\archive.sqlite"), std::string::npos) << path;
}

}  // namespace
}  // namespace pqv::archive
