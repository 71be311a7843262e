/*
 * Checks that a data folder is reported only once its marker file exists, by filling a temporary
 * folder step by step, and that the running program's folder is a real, absolute path.
 */
#include "export/gdal_runtime.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/program_folder.h"
#include "core/testing/temp_folder.h"

namespace pqv {
namespace {

// The same folder, whichever separators name it (Windows writes backslashes).
std::filesystem::path Folder(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

TEST(GdalRuntime, TakesTheDataShippedBesideTheProgramAndNothingElse) {
  test::TempFolder program;
  EXPECT_EQ(FindShippedGdalData(program.Path()).gdal_data, "");
  EXPECT_EQ(FindShippedGdalData(program.Path()).proj, "");

  program.Write("gdal-data/trailer.dxf", "x");  // header.dxf is what the DXF writer needs
  program.Write("proj/proj.db", "x");
  // trailer.dxf alone does not make gdal-data count, while proj is found on its own: the two are
  // judged apart.
  EXPECT_EQ(FindShippedGdalData(program.Path()).gdal_data, "");
  EXPECT_EQ(Folder(FindShippedGdalData(program.Path()).proj), Folder(program / "proj"));

  program.Write("gdal-data/header.dxf", "x");
  EXPECT_EQ(Folder(FindShippedGdalData(program.Path()).gdal_data), Folder(program / "gdal-data"));
  // An empty program folder gives empty results, not a search relative to the working directory.
  EXPECT_EQ(FindShippedGdalData("").gdal_data, "");
}

TEST(GdalRuntime, KnowsTheFolderOfTheRunningProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(
      std::u8string(folder.begin(), folder.end()))));
  EXPECT_TRUE(std::filesystem::path(folder).is_absolute());
}

}  // namespace
}  // namespace pqv
