// The table chosen in the desktop program is pqv120-cli's when --codes is not
// given: the same per-user store (Qt's settings file here).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/testing/temp_folder.h"
#include "core/testing/child_process.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

TEST(CliCodeTableStore, TheWindowsChoiceIsTheDefault) {
  test::TempFolder home;
  home.Write("Orvantis/TotalStation.conf", "[LineWork]\ncode_table=default\n");
  const std::string road = std::string(PQV120_EXAMPLES) + "/road-survey.download.txt";
  test::ChildProcess stored(PQV120_CLI, {"points", road}, {"XDG_CONFIG_HOME=" + home.Path()});
  EXPECT_EQ(stored.Finish(20s), 0) << stored.Err();
  EXPECT_NE(stored.Out().find("lines of the codes: 4\n"), std::string::npos) << stored.Out();
  test::ChildProcess none(PQV120_CLI, {"points", road, "--codes", "none"}, {"XDG_CONFIG_HOME=" + home.Path()});
  EXPECT_EQ(none.Finish(20s), 0) << none.Err();
  EXPECT_EQ(none.Out().find("lines of the codes"), std::string::npos) << none.Out();
}

}  // namespace
}  // namespace pqv
