/*
 * Checks the detection on the example files, on short texts that are ambiguous or hold nothing,
 * and on a long misfit. Expected results are the names of the fitting kinds joined best first, so
 * one string covers both the choice and the ranking, and an empty one means that nothing fits.
 */
#include "kinds/kind_detection.h"

#include <gtest/gtest.h>

#include <string>

#include "core/testing/example_text.h"
#include "points/point_collector.h"

namespace pqv {
namespace {

std::string FitNames(const KindDetection& detection) {
  std::string names;
  for (const KindVerdict& fit : detection.fits) {
    names += (names.empty() ? "" : " ") + std::string(fit.kind->name);
  }
  return names;
}

// The angle download fits two kinds. Its expected order, angles before tqx250, is the reverse of
// the table's, so it holds only while angles gives more points; a tie would leave tqx250 first.
TEST(DetectPointKind, TellsEveryExampleByItsData) {
  struct Case {
    const char* file;
    const char* fits;  // best first
    const char* why;   // in the reason of the first
  } cases[] = {
      {"ortiq-coordinates.txt", "ortiq", "14 行点名、编码、东坐标"},
      {"tqx100-coordinates.download.txt", "tqx100", "14 个点"},
      {"tqx250-coordinates.download.txt", "tqx250", "14 条坐标记录"},
      {"tqx250-angles.download.txt", "angles tqx250", "2 个测站 (02TP) 的 12 个观测 (09F1)"},
      {"pqv900-coordinates.download.txt", "pqv900", "14 行点名、东坐标"},
      {"point-codes.txt", "", ""},
      {"feature-codes.txt", "", ""},
      {"road-alignment.txt", "", ""},
      {"tqx100-point-codes.download.txt", "", ""},
  };
  for (const Case& c : cases) {
    KindDetection detection = DetectPointKind(test::ExampleText(c.file));
    EXPECT_EQ(FitNames(detection), c.fits) << c.file;
    // No kind may be dropped: each ends up in one list or the other.
    EXPECT_EQ(detection.fits.size() + detection.misfits.size(), PointKinds().size());
    if (!detection.fits.empty()) {
      EXPECT_NE(detection.fits[0].why.find(c.why), std::string::npos) << detection.fits[0].why;
    }
    for (const KindVerdict& misfit : detection.misfits) {
      EXPECT_FALSE(misfit.why.empty()) << c.file << " " << misfit.kind->name;
    }
  }
}

TEST(DetectPointKind, LeavesTheChoiceWhereTwoFitAndRefusesWhatFitsNone) {
  // Numeric codes: as ORTIQ (name, code, e, n, h) and as PQV900 (name, e, n, h, code).
  KindDetection both = DetectPointKind("P1,1,2,3,4\r\nP2,5,6,7,8\r\n");
  EXPECT_EQ(FitNames(both), "ortiq pqv900");

  // Mostly words: one line of numbers among many does not make coordinate lines.
  KindDetection mostly_words = DetectPointKind("a,b,c,d,e\r\nf,g,h,i,j\r\nP1,C,1,2,3\r\n");
  EXPECT_EQ(FitNames(mostly_words), "");
  // With nothing fitting, misfits holds the kinds in table order, so the first is ortiq, and its
  // reason names 1 line out of 3.
  EXPECT_NE(mostly_words.misfits[0].why.find("只有 1 行 (共 3 行)"), std::string::npos);

  for (const std::string& text : {std::string(), std::string("\r\n"), std::string("\x02\x03\x04"),
                                 std::string(5000, '_'), std::string("\xff\xfe,,,,\r\n")}) {
    EXPECT_EQ(FitNames(DetectPointKind(text)), "") << testing::PrintToString(text);
  }
}

// Reads the same 301 lines twice, once in full and once with the list of unread lines cut short,
// and expects the same reason from both.
TEST(DetectPointKind, JudgesALargeMisfitWithoutAReasonForEachOfItsLines) {
  std::string text = "P1,C,1.0,2.0,3.0\r\n";
  for (int i = 0; i < 300; ++i) text += "no point here\r\n";
  for (PointKind kind : PointKinds()) {
    PointSet all = ReadPoints(text, kind);
    EXPECT_EQ(all.unread.size(), all.unread_total) << kind->name;
    PointSet judged;
    {
      // Acts until the end of this block, which is why judged is declared outside it.
      const KeepFewUnreadLines few;
      judged = ReadPoints(text, kind);
    }
    EXPECT_EQ(judged.unread_total, all.unread_total) << kind->name;
    // For ortiq, 300 lines give no point: 100 of them are kept, and the total still says 300.
    EXPECT_EQ(judged.unread.size(), std::min<size_t>(100, all.unread_total)) << kind->name;
    EXPECT_EQ(judged.points.size(), all.points.size()) << kind->name;
    EXPECT_EQ(JudgePointKind(kind, judged).why, JudgePointKind(kind, all).why) << kind->name;
  }
  // Once the judging is over, a reading keeps every line again.
  EXPECT_EQ(ReadPoints(text, PointKinds().front()).unread.size(), 300u);
}

}  // namespace
}  // namespace pqv
