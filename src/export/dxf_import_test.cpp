#include "export/dxf_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/testing/temp_folder.h"
#include "core/utf8_text.h"
#include "export/dxf_export.h"

namespace pqv {
namespace {

const std::filesystem::path kFixtures = PQV120_DXF_FIXTURES;

// The lines of text whose line in `like` holds no "\U+".
std::string WithoutUnicodeEscapes(const std::string& text, const std::string& like) {
  std::string kept;
  for (size_t at = 0, at_like = 0; at < text.size() && at_like < like.size();) {
    const size_t end = text.find('\n', at), end_like = like.find('\n', at_like);
    if (like.substr(at_like, end_like - at_like).find("\\U+") == std::string::npos) {
      kept += text.substr(at, end - at + 1);
    }
    at = end + 1;
    at_like = end_like + 1;
  }
  return kept;
}

bool HasEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

std::string Problems(const ImportResult& result) {
  std::string all;
  for (const std::string& p : result.problems) all += p + "\n";
  for (const std::string& p : result.notes) all += p + "\n";
  return all;
}

// Drawings as other programs write them (ezdxf, see make_fixtures.py) and as
// written by hand for each case: the points come in with their Chinese
// intact, and what is not clearly a point is listed, never guessed.
TEST(DxfImport, ForeignDrawingsComeInWithTheirChineseIntact) {
  struct Case {
    const char* file;
    const char* lines;  // UTF-8 here (a line ends in LF); code page 936 in the result
    std::vector<const char*> problems;
  } cases[] = {
      {"ezdxf_r2007_utf8.dxf",
       "K1,导线点,500000.000,3500000.000,10.000\n"
       "检修井2,井,500000.010,3500000.000,9.500\n"  // 1 cm apart, each its own name
       "P3,电杆,500010.500,3500020.250,12.750\n",   // PT names it, the insertion point's Z is its height
       {}},
      {"ezdxf_r2000_ansi936.dxf",
       "点1,碎部点,500000.000,3500000.000,10.000\n"
       "检修井,碎部点,500020.000,3500000.000,11.500\n",
       {}},
      {"ezdxf_r2000_ansi1252.dxf",  // the same, its Chinese as \U+ escapes
       "点1,碎部点,500000.000,3500000.000,10.000\n"
       "检修井,碎部点,500020.000,3500000.000,11.500\n",
       {}},
      // DESC gives the code, ELEV the height in metres; a GROUP names a point
      // whose label is far beyond the reach of nearness.
      {"ezdxf_r2000_desc_group.dxf",
       "1,TREE,1000.000,2000.000,12.500\n"
       "2,POLE,1010.000,2000.000,48.275\n"
       "G7,PTS,1100.000,2100.000,7.250\n",
       {}},
      {"hand_r2007_utf8.dxf",
       "导线点1,控制点,500000.000,3500000.000,12.345\n"
       "树1,碎部点,500100.000,3500100.000,8.500\n",
       {}},
      {"hand_r2000_ansi1252_escapes.dxf",
       "检修井,管线,100.000,200.000,5.000\n"
       "点2,管线,150.000,200.000,6.000\n"
       "café,SURVEY,180.000,200.000,7.000\n",
       {}},
      {"hand_ansi936.dxf",
       "点7,碎部点,10.000,20.000,1.500\n"
       "乗U+0041,,30.000,20.000,2.500\n",  // 乗's second byte is a backslash: no escape
       {}},
      {"hand_insert_chinese_tags.dxf",
       "界址点3,界址点,1000.000,2000.000,45.678\n"
       "M1,GCD,-1100.000,2000.000,-3.250\n"  // mirrored: in its own system x runs west
       "H1,GCD,1200.000,2000.000,\n",        // a height that is a word: none
       {"INSERT 实体 58 (第 133 行) (H1)：高程 \"n/a\" 不是数：此点不带高程导入",
        "INSERT 实体 5C (第 185 行)：未导入：属性 (图名) 中没有点名",
        "1 个既非点也非标注的实体"}},
      {"hand_point_text_ambiguous.dxf",
       "OK5,PTS,20.000,20.000,1.000\n"
       "P6,PTS,30.000,30.000,1.000\n",
       {"POINT 实体 (第 19 行)：未导入：点名不确定：最近的标注 \"X1\" 离另一个点更近",
        "POINT 实体 (第 29 行)：未导入：点名不确定：最近的标注 \"X1\" 也是另外 1 个点最近的标注",
        "POINT 实体 (第 39 行)：未导入：点名不确定：最近的标注 \"C1\" 也是另外 1 个点",
        "POINT 实体 (第 49 行)：未导入：点名不确定：最近的标注 \"C1\" 也是另外 1 个点",
        "POINT 实体 (第 69 行)：点附近没有标注：命名为 P6",
        // No height to tell a height label by, and a name near it too.
        "POINT 实体 (第 115 行)：未导入：点名不确定：最近的标注 \"12.345\" 像是高程，次近的是 \"K9\""}},
      {"hand_not_a_number.dxf",
       "GOOD,A,512700.000,3500000.000,2.000\n",
       {"POINT 实体 70 (第 19 行)：未导入：组码 10 的值 \"5125O0.0\" 不是数",
        "POINT 实体 71 (第 31 行)：未导入：组码 20 的值 \"abc\" 不是数",
        "POINT 实体 72 (第 43 行)：未导入：组码 30 的值 \"\" 不是数",
        "INSERT 实体 73 (第 55 行)：未导入：组码 10 的值 \"1e999\" 不是数"}},
  };
  for (const Case& c : cases) {
    ImportResult result = ImportDxf((kFixtures / c.file).string());
    ASSERT_TRUE(result.ok) << c.file << ": " << result.message;
    EXPECT_EQ(Cp936ToUtf8(result.text), c.lines) << c.file;
    const std::string problems = Problems(result);
    for (const char* problem : c.problems) {
      EXPECT_NE(problems.find(problem), std::string::npos) << c.file << ": " << problems;
    }
    if (c.problems.empty()) {
      EXPECT_EQ(problems.find("未导入"), std::string::npos) << problems;
    }
  }
}

// A drawing begun from AutoCAD's metric template says millimetres though it
// is drawn in metres: taken as metres, and said.
TEST(DxfImport, UnitsOtherThanMetresAreSaid) {
  const std::string drawing =
      "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n4\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\nPTS\n  2\nPT\n 66\n1\n 10\n500000.5\n"
      " 20\n3500000.25\n  0\nATTRIB\n  8\nPTS\n 10\n0\n 20\n0\n 40\n1\n  1\nK1\n  2\nNAME\n"
      "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";
  ImportResult result = ImportDxfDrawing(drawing, "template.dxf");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.text, "K1,PTS,500000.500,3500000.250,\r\n");
  EXPECT_NE(Problems(result).find("图形的单位设置不是米 ($INSUNITS 4)"), std::string::npos) << Problems(result);
}

TEST(DxfImport, ADrawingCutShortOrNoDrawingAtAllGivesNoPoints) {
  test::TempFolder dir;
  std::vector<Point> site(3);
  for (size_t i = 0; i < site.size(); ++i) {
    site[i].name = "P" + std::to_string(i);
    site[i].east = static_cast<double>(i);
    site[i].height = 1.0;
  }
  ExportOptions options;
  options.format = ExportFormat::kDxf;
  ASSERT_TRUE(ExportPoints(site, dir / "whole.dxf", options).ok);
  const std::string whole = dir.Read("whole.dxf");
  ASSERT_TRUE(ImportDxf(dir / "whole.dxf").ok);
  // Cut anywhere in the entities (or before them): refused as a whole.
  const size_t entities = whole.find("ENTITIES");
  for (size_t cut = 0; cut < whole.size() - 6; cut += (cut < entities ? 997 : 29)) {
    dir.Write("cut.dxf", whole.substr(0, cut));
    ImportResult result = ImportDxf(dir / "cut.dxf");
    ASSERT_FALSE(result.ok) << "cut at " << cut;
    EXPECT_TRUE(result.text.empty());
  }
  dir.Write("binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
  dir.Write("words.dxf", "This is no drawing\nat all\n");
  struct Case {
    std::filesystem::path file;
    const char* why;
  } cases[] = {
      {kFixtures / "hand_cut_off.dxf", "图形不完整：文件在第 54 行结束，没有结束标记 (EOF)"},
      {dir / "cut.dxf", "没有结束标记 (EOF)"},
      {dir / "binary.dxf", "二进制 DXF"},
      {dir / "words.dxf", "第 1 行应是组码，却是 \"This is no drawing\""},
  };
  for (const Case& c : cases) {
    ImportResult result = ImportDxf(c.file.string());
    EXPECT_FALSE(result.ok) << c.file;
    EXPECT_NE(result.message.find(c.why), std::string::npos) << result.message;
    EXPECT_EQ(result.points, 0u);
  }
}

// Random sites: names and codes with Chinese and the characters DXF text
// treats specially, spacing down to a centimetre, points on top of each
// other, heights missing or zero. Exported and read back, in 3D and flat, as
// blocks and as points with texts in groups, they are the same lines.
TEST(DxfImport, TheProgramsOwnDrawingComesBackExactly) {
  test::TempFolder dir;
  const std::vector<std::string> pieces = {
      "K",  "7",  "\xb5\xe3" /*点*/, "\xbc\xec\xd0\xde\xbe\xae" /*检修井*/, "%",  "%%", "\\",
      "\\U+0041", "\\M+", "{", "}", "\x81\x5c" /*乗*/, "-", "_", "\"", "'", "#", "/", ":", "|", "<"};
  std::mt19937 random(20261225);
  auto pick = [&](size_t most) {
    std::string text;
    const size_t count = std::uniform_int_distribution<size_t>(1, most)(random);
    for (size_t i = 0; i < count; ++i) {
      text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    }
    return text;
  };
  for (const double spacing : {0.01, 0.05, 0.22, 1.0}) {
    std::vector<Point> site;
    std::string expected;
    for (size_t i = 0; i < 300; ++i) {
      Point p;
      p.name = pick(4) + std::to_string(i);
      p.code = random() % 4 == 0 ? "" : pick(3);
      // Every tenth point lies on the one before it.
      const size_t place = i % 10 == 9 ? i - 1 : i;
      p.east = 500000.0 + spacing * static_cast<double>(place % 20);
      p.north = 3500000.0 + spacing * static_cast<double>(place / 20);
      if (random() % 5 != 0) p.height = random() % 7 == 0 ? 0.0 : 10.0 + 0.001 * static_cast<double>(random() % 9000);
      p.line = static_cast<uint32_t>(i + 1);
      expected += p.name + "," + p.code + "," + FormatFixed(p.east, 3) + "," +
                  FormatFixed(p.north, 3) + "," + (p.height ? FormatFixed(*p.height, 3) : "") +
                  "\r\n";
      site.push_back(p);
    }
    for (DxfLabels labels : {DxfLabels::kBlocks, DxfLabels::kText}) {
      for (bool three_d : {true, false}) {
        ExportOptions options;
        options.format = ExportFormat::kDxf;
        options.three_d = three_d;
        options.dxf_labels = labels;
        ASSERT_TRUE(ExportPoints(site, dir / "site.dxf", options).ok);
        ImportResult back = ImportDxf(dir / "site.dxf");
        ASSERT_TRUE(back.ok) << back.message;
        EXPECT_EQ(back.points, site.size());
        EXPECT_EQ(back.text, expected)
            << "spacing " << spacing << (three_d ? " 3D" : " flat")
            << (labels == DxfLabels::kText ? ", points and texts in groups" : ", blocks");
        EXPECT_EQ(Problems(back).find("未导入"), std::string::npos) << Problems(back);
        // As ezdxf, another CAD program, saves it again: the same lines.
        if (spacing == 0.22 && three_d && HasEzdxf()) {
          const std::string resave = "/usr/bin/python3 " + (kFixtures / "read_with_ezdxf.py").string() +
                                     " " + dir / "site.dxf" + " " + dir / "resaved.dxf" + " >/dev/null";
          ASSERT_EQ(std::system(resave.c_str()), 0);
          ImportResult resaved = ImportDxf(dir / "resaved.dxf");
          ASSERT_TRUE(resaved.ok) << resaved.message;
          // ezdxf decodes a text "\U+0041" that our escapes kept literal, and
          // writes it back bare: those lines are ezdxf's to change.
          EXPECT_EQ(WithoutUnicodeEscapes(resaved.text, expected), WithoutUnicodeEscapes(expected, expected))
              << "saved again by ezdxf";
        }
      }
    }
  }
}

}  // namespace
}  // namespace pqv
