// The plan during a download: the points show as the instrument sends them.
#include <gtest/gtest.h>

#include "kinds/command_ids.h"
#include "app/main_frame.h"
#include "app/points_commands.h"
#include "app/points_plan_dock.h"
#include "app/points_plan_view.h"
#include "app/testing/instrument_fixture.h"
#include "core/testing/example_text.h"

namespace pqv::test {
namespace {

class PlanDuringDownload : public InstrumentTest {};

TEST_F(PlanDuringDownload, ShowsThePointsAsTheyArrive) {
  const std::string download = ExampleText("tqx250-coordinates.download.txt");
  // The cut falls just after the first line end past the middle, so no line is split. Without such
  // a line end, npos + 2 wraps to 1 and the assertion below stops the test.
  const size_t half = download.find("\r\n", download.size() / 2) + 2;
  ASSERT_GT(half, 2u);
  const size_t all = ReadPlanData(download, std::nullopt)->set.points.size();
  const size_t first = ReadPlanData(download.substr(0, half), std::nullopt)->set.points.size();
  ASSERT_GT(first, 0u);
  // Both counts must differ, or a plan that already held everything would pass for the half-way
  // one.
  ASSERT_LT(first, all);

  PointsPlanDock& dock = Frame().Points().PlanDock();
  Send(cmd::kViewPointsPlan);
  auto shows = [&](size_t n) {
    return WaitFor([&] {
      const PlanData* plan = dock.Plan().Plan();
      return plan != nullptr && plan->set.points.size() == n;
    });
  };
  Send(cmd::kDownloadTqx250);
  ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
  Instrument().Write(download.substr(0, half));
  EXPECT_TRUE(shows(first));
  // Only now does the rest arrive, with the byte 0x03 behind it, so the plan checked above came
  // from the first half alone.
  Instrument().Write(download.substr(half) + "\x03");
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(shows(all));
}

}  // namespace
}  // namespace pqv::test
