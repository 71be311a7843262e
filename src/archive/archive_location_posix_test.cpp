/*
 * Runs DefaultArchivePath against a table of XDG_DATA_HOME and HOME values and compares the whole
 * path each time.
 */
#include <gtest/gtest.h>

#include "archive/archive_location.h"
#include "serial/testing/test_host.h"

namespace pqv::archive {
namespace {

TEST(ArchiveLocation, FollowsXdgDataHomeElseTheHomeFolder) {
  struct Case {
    const char* data_home;  // nullptr: unset
    const char* home;
    const char* path;
  };
  // Unset, empty and relative values of XDG_DATA_HOME all fall back to HOME; with HOME empty as
  // well, the path is empty.
  const Case cases[] = {
      {"/data", "/home/a", "/data/pqv120/archive.sqlite"},
      {nullptr, "/home/a", "/home/a/.local/share/pqv120/archive.sqlite"},
      {"", "/home/a", "/home/a/.local/share/pqv120/archive.sqlite"},
      {"relative/dir", "/home/a", "/home/a/.local/share/pqv120/archive.sqlite"},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    test::ScopedEnv data_home("XDG_DATA_HOME", c.data_home);
    test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultArchivePath(), c.path);
  }
}

}  // namespace
}  // namespace pqv::archive
