/*
 * Checks the tables of kinds by walking their rows, so a new row is covered as soon as it is
 * added. Each row must be found by its own name and must work on its example file: by converting,
 * by being read and detected, or by building an upload. The last test takes the commands of all
 * three tables together, since their ids and menu places must not collide.
 */
#include "kinds/data_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>
#include <string>

#include "core/testing/example_text.h"
#include "kinds/kind_detection.h"

namespace pqv {
namespace {

// The unknown names probe the exact match: empty, another case, a prefix, one letter too many, and
// ortiq, which is a row of DataKinds() only.
TEST(UploadKinds, EveryNameFindsItsRowAndNoOtherNameFindsOne) {
  std::string names;
  for (const UploadKind& kind : UploadKinds()) {
    EXPECT_EQ(FindUploadKind(kind.name), &kind) << kind.name;
    // Joined by hand, so that KindNames is checked against something other than itself.
    names += (names.empty() ? "" : "|") + std::string(kind.name);
  }
  for (const char* unknown : {"", "TQX100", "tqx", "pcodes", "ortiq"}) {
    EXPECT_EQ(FindUploadKind(unknown), nullptr) << unknown;
  }
  EXPECT_EQ(KindNames(UploadKinds(), "|"), names);
}

// Every example is a seed of the fuzz targets, which take examples/*.txt.
void ExpectExampleAndSeed(std::string_view example, std::string_view kind) {
  const std::filesystem::path path = std::filesystem::path(PQV120_EXAMPLES) / example;
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << kind << ": " << path;
  EXPECT_EQ(path.extension(), ".txt") << kind;
}

TEST(DataKinds, EveryRowHasAnExampleThatConvertsAndReadsAsItsKind) {
  std::set<std::string_view> names;
  for (const DataKind& kind : DataKinds()) {
    SCOPED_TRACE(std::string(kind.name));
    EXPECT_TRUE(names.insert(kind.name).second) << "named twice";
    EXPECT_EQ(FindDataKind(kind.name), &kind);
    EXPECT_FALSE(kind.title.empty());
    ExpectExampleAndSeed(kind.example, kind.name);
    const std::string text = test::ExampleText(std::string(kind.example));
    // Ends the whole test, later rows included, since the checks below mean nothing on an empty
    // text.
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(kind.convert || kind.read_points) << "a row that nothing reads";
    if (kind.convert) {
      EXPECT_TRUE(kind.convert(text).ok) << kind.convert(text).message;
      EXPECT_NE(kind.command.id, 0) << "a conversion without a command";
      // Mode 0, as in the ortiq row, is accepted only where there is nothing to convert.
      EXPECT_NE(FindInstrument(kind.mode), nullptr) << "downloaded in no mode";
    }
    if (kind.read_points) {
      // The detection tells its example, and ranks the row first.
      ASSERT_NE(kind.fits, nullptr);
      EXPECT_STRNE(kind.plan_name, "");
      EXPECT_EQ(FindPointKind(kind.name), &kind);
      KindDetection detection = DetectPointKind(text);
      ASSERT_FALSE(detection.fits.empty());
      EXPECT_EQ(detection.fits[0].kind, &kind) << detection.fits[0].kind->name;
    } else {
      EXPECT_EQ(FindPointKind(kind.name), nullptr);
    }
  }
  EXPECT_EQ(FindDataKind("ORTIQ"), nullptr);
}

// An empty text, plain words and bare line ends must each leave a reason in no_points, which
// JudgePointKind hands on as its why.
TEST(DataKinds, TextsWithoutPointsSayWhy) {
  for (PointKind kind : PointKinds()) {
    for (const char* text : {"", "nothing here\r\n", "\r\n\r\n"}) {
      PointSet set = ReadPoints(text, kind);
      EXPECT_TRUE(set.points.empty()) << kind->name << " " << text;
      EXPECT_FALSE(set.no_points.empty()) << kind->name << " " << text;
      EXPECT_EQ(JudgePointKind(kind, set).points, 0u) << kind->name;
    }
  }
}

TEST(UploadKinds, EveryRowBuildsItsExampleInItsMode) {
  std::set<std::string_view> names;
  for (const UploadKind& kind : UploadKinds()) {
    SCOPED_TRACE(std::string(kind.name));
    EXPECT_TRUE(names.insert(kind.name).second) << "named twice";
    EXPECT_NE(kind.command.id, 0);
    EXPECT_NE(FindInstrument(kind.mode), nullptr);
    ExpectExampleAndSeed(kind.example, kind.name);
    PreparedUpload prepared = PrepareUpload(kind.build, test::ExampleText(std::string(kind.example)));
    EXPECT_EQ(prepared.refusal, "");
    EXPECT_FALSE(prepared.job.buffer.empty());
    // PrepareUpload is not told the row's mode, so this catches a row that disagrees with its
    // builder.
    EXPECT_EQ(prepared.job.mode, kind.mode);
  }
}

TEST(KindCommands, EachIdIsOneRowsAndEachPlaceOneCommands) {
  std::set<int> ids;
  std::set<std::tuple<KindMenu, int, int>> places;
  auto take = [&](const KindCommand& command, std::string_view kind) {
    // The ortiq row has a default command, whose id 0 takes part in neither check.
    if (command.id == 0) return;
    EXPECT_TRUE(ids.insert(command.id).second) << kind << ": id " << command.id << " twice";
    const MenuPlace& place = command.place;
    // The three PQV900 commands have no menu and share the place {kNone, 0, 0}, which would count
    // as a collision without this return.
    if (place.menu == KindMenu::kNone) return;
    EXPECT_STRNE(command.menu_text, "") << kind;
    EXPECT_TRUE(places.insert({place.menu, place.group, place.order}).second) << kind;
  };
  for (const DataKind& kind : DataKinds()) take(kind.command, kind.name);
  for (const UploadKind& kind : UploadKinds()) take(kind.command, kind.name);
  for (const Instrument& instrument : Instruments()) {
    // Getting this very row back also shows that no earlier instrument has the same mode.
    EXPECT_EQ(FindInstrument(instrument.mode), &instrument);
    EXPECT_NE(instrument.download.id, 0);
    take(instrument.download, instrument.name);
  }
}

}  // namespace
}  // namespace pqv
