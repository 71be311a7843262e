/*
 * Runs CheckSurvey on point sets that the real readers make from text, so the line numbers in the
 * findings are tested along with the rules. The example files must give no finding at all. The
 * other tests build small surveys in which each record is one CR LF line, then compare the kind of
 * finding, its lines through Lines() and parts of its Chinese message.
 */
#include "points/survey_check.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/testing/tqx250_test_records.h"
#include "core/testing/example_text.h"
#include "points/read_points.h"

namespace pqv {
namespace {

using testing_records::Record;

std::string Lines(const Finding& finding) {
  std::string lines;
  for (size_t line : finding.lines) lines += (lines.empty() ? "" : " ") + std::to_string(line);
  return lines;
}

TEST(CheckSurvey, TheExampleSiteIsClean) {
  struct Case {
    const char* file;
    PointSet (*read)(std::string_view text);
  } cases[] = {
      {"ortiq-coordinates.txt", ReadOrtiqPointSet},
      {"tqx100-coordinates.download.txt", ReadTqx100PointSet},
      {"tqx250-coordinates.download.txt", ReadTqx250PointSet},
      {"tqx250-angles.download.txt", ReadAnglePointSet},
      {"pqv900-coordinates.download.txt", ReadPqv900PointSet},
  };
  for (const Case& c : cases) {
    PointSet set = c.read(test::ExampleText(c.file));
    // The streamed message is evaluated only when the expectation fails, and then there is a first
    // finding to index.
    EXPECT_TRUE(CheckSurvey(set).empty()) << c.file << ": " << CheckSurvey(set)[0].message;
  }
}

TEST(CheckSurvey, OneNameInTwoPlacesIsFoundButARepeatedShotIsNot) {
  // The second A lies 4 mm and 3 mm off, 5 mm in plan, and 2 mm higher, so it stays under the 10
  // mm tolerance. B differs in height alone, D in plan alone.
  PointSet set = ReadOrtiqPointSet(
      "A,C,100.000,200.000,10.000\r\n"
      "B,C,110.000,200.000,10.000\r\n"
      "A,C,100.004,200.003,10.002\r\n"  // within 10 mm: the same point again
      "B,C,110.000,200.000,10.150\r\n"  // 150 mm higher
      "D,C,120.000,200.000,10.000\r\n"
      "D,C,150.000,200.000,10.000\r\n");
  std::vector<Finding> findings = CheckSurvey(set);
  // ASSERT rather than EXPECT: the test must stop here if the count is wrong, as the lines below
  // index the findings.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].kind, FindingKind::kSameNameApart);
  EXPECT_EQ(Lines(findings[0]), "2 4");
  EXPECT_NE(findings[0].message.find("高程最多相差 0.150 米"), std::string::npos) << findings[0].message;
  EXPECT_EQ(Lines(findings[1]), "5 6");
  EXPECT_NE(findings[1].message.find("距第一处最远 30.000 米"), std::string::npos);
}

TEST(CheckSurvey, APointFarFromAllOthersIsFoundAgainstTheMedianSpacing) {
  std::string text;
  for (int i = 0; i < 30; ++i) {  // a 6 x 5 grid, 10 m apart
    text += "P" + std::to_string(i) + ",C," + std::to_string(1000 + 10 * (i % 6)) + "," +
            std::to_string(2000 + 10 * (i / 6)) + ",5\r\n";
  }
  text += "FAR,C,1050,2400,5\r\n";     // 210 m from the nearest: 21 spacings
  text += "NEAR,C,1050,2190,5\r\n";    // 150 m from the grid: within 20 spacings
  PointSet set = ReadOrtiqPointSet(text);
  std::vector<Finding> findings = CheckSurvey(set);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].kind, FindingKind::kFarFromOthers);
  EXPECT_EQ(Lines(findings[0]), "31");
  EXPECT_NE(findings[0].message.find("距最近的点 NEAR (第32行) 210.000 米"),
            std::string::npos)
      << findings[0].message;
  EXPECT_NE(findings[0].message.find("点间距的中值为 10.000 米"), std::string::npos);

  CheckLimits stricter;
  // The limit drops from 20 x 10 = 200 m to 5 x 10 = 50 m, so NEAR, at 150 m, is found as well.
  stricter.far_factor = 5;
  EXPECT_EQ(CheckSurvey(set, stricter).size(), 2u);
}

TEST(CheckSurvey, StationsWithoutObservationsAndObservationsWithoutStation) {
  auto station = [](const char* name) {
    return Record("02TP", {{6, name}, {20, "100"}, {36, "200"}, {52, "10"}, {68, "1.5"}}) + "\r\n";
  };
  auto shot = [](const char* name) {
    return Record("09F1", {{6, name}, {36, "25.0"}, {52, "90"}, {68, "45"}}) + "\r\n";
  };
  // S1 is replaced by S2 before any shot, Q uses S2, and S3 comes last with nothing after it. That
  // leaves EARLY, S1 and S3 to report.
  PointSet set = ReadAnglePointSet(shot("EARLY") + station("S1") + station("S2") + shot("Q") +
                                station("S3"));
  std::vector<Finding> findings = CheckSurvey(set);
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].kind, FindingKind::kObservedBeforeStation);
  EXPECT_EQ(Lines(findings[0]), "1");
  EXPECT_NE(findings[0].message.find("EARLY"), std::string::npos);
  for (size_t i = 1; i < 3; ++i) EXPECT_EQ(findings[i].kind, FindingKind::kStationWithoutObservations);
  EXPECT_EQ(Lines(findings[1]), "2");
  EXPECT_EQ(Lines(findings[2]), "5");
  EXPECT_NE(findings[2].message.find("测站 S3 (第5行)"), std::string::npos);
}

}  // namespace
}  // namespace pqv
