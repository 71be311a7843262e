// 文件 › 导出点位 and 文件 › 导入点位 on the started program, the dialog answered
// by the test; and the dialog itself.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "app/command_ids.h"
#include "app/point_file_dialog.h"
#include "app/testing/shell_fixture.h"
#include "points/testing/example_text.h"

namespace pqv::test {
namespace {

using PointFiles = ShellTest;

// Takes one site through a DXF file and back. The text goes in as tqx250 records and returns as
// ORTIQ coordinate lines, so the last comparison is with another example file, not with the text
// set at the start.
TEST_F(PointFiles, ExportWritesTheWindowsPointsAndImportBringsThemBack) {
  ASSERT_TRUE(Start());
  const std::string site = ExampleText("tqx250-coordinates.download.txt");
  View().Window().SetText(site);

  const QString dxf = PathOf("site.dxf");
  std::vector<PointFileChoice> shown;
  dialogs_.point_file_dialog = [&](PointFileMode mode, PointFileChoice* choice) {
    // Copied before the answer changes it, so shown holds what the command offered: shown[1] can
    // have the path and format only from the saved settings.
    shown.push_back(*choice);
    if (mode == PointFileMode::kExport) {
      choice->format = "dxf";
      choice->path = dxf;
    } else {
      choice->path = dxf;
      choice->crs.clear();
    }
    return true;
  };
  ASSERT_TRUE(Send(cmd::kFileExportPoints));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.toStdString(),
            "已导出 14 个点位到 " + dxf.toStdString());
  // The detail opens with the verdict on the points read, the kind's name before its reason.
  EXPECT_TRUE(dialogs_.messages[0].detail.startsWith("tqx250: 14 条坐标记录"));
  EXPECT_TRUE(QFile::exists(dxf));

  // The choice is remembered for the next time.
  dialogs_.messages.clear();
  ASSERT_TRUE(Send(cmd::kFileExportPoints));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].path, dxf);
  EXPECT_EQ(shown[1].format, "dxf");

  // Importing replaces the text, after the unsaved-text question.
  dialogs_.messages.clear();
  // Answers the question that ReplaceText asks before the new text goes in.
  dialogs_.answers = {MessageAnswer::kYes};
  ASSERT_TRUE(Send(cmd::kFileImportPoints));
  EXPECT_EQ(Text(), ExampleText("ortiq-coordinates.txt"));
  ASSERT_EQ(dialogs_.messages.size(), 1u);  // the question, nothing else
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kYesNo);
}

// Goes through the refusals in the order the commands meet them: no kind fits, the exporter
// refuses, the named kind reads nothing, the import file is missing.
TEST_F(PointFiles, RefusalsAreSaidAndLeaveTheText) {
  ASSERT_TRUE(Start());
  View().Window().SetText("no points here\r\n");
  ASSERT_TRUE(Send(cmd::kFileExportPoints));  // no dialog: nothing to export
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.toStdString(), "当前文本中没有可导出的点位");

  View().Window().SetText(ExampleText("ortiq-coordinates.txt"));
  dialogs_.messages.clear();
  dialogs_.point_file_dialog = [&](PointFileMode mode, PointFileChoice* choice) {
    // KML needs longitude and latitude, and the empty system means a local grid. The real dialog
    // would stop this choice; answering in its place lets it reach ExportPoints, whose message is
    // checked.
    choice->format = "kml";
    choice->crs.clear();
    choice->path = PathOf(mode == PointFileMode::kExport ? "site.kml" : "missing.csv");
    return true;
  };
  ASSERT_TRUE(Send(cmd::kFileExportPoints));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.toStdString(), "导出点位失败");
  EXPECT_TRUE(dialogs_.messages[0].detail.contains("--crs EPSG:N")) << dialogs_.messages[0].detail.toStdString();

  // A kind named that the text is not.
  dialogs_.messages.clear();
  dialogs_.point_file_dialog = [&](PointFileMode mode, PointFileChoice* choice) {
    choice->format = "csv";
    // The text is ORTIQ lines, so detection succeeds and the dialog runs, but reading it as tqx100
    // gives no points. The command returns before ExportPoints, hence no site.csv.
    choice->kind = "tqx100";
    choice->path = PathOf(mode == PointFileMode::kExport ? "site.csv" : "missing.csv");
    return true;
  };
  ASSERT_TRUE(Send(cmd::kFileExportPoints));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.toStdString(), "当前文本中没有可导出的点位");
  EXPECT_FALSE(QFile::exists(PathOf("site.csv")));

  dialogs_.messages.clear();
  ASSERT_TRUE(Send(cmd::kFileImportPoints));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.toStdString(), "导入点位失败");
  // The import failed before ReplaceText, so there was no question and the text stands.
  EXPECT_EQ(Text(), ExampleText("ortiq-coordinates.txt"));
}

// Drives the dialog without showing it: Problem() reads the fields afresh at each call, so an edit
// can be checked at once, without pressing OK.
TEST(PointFileDialog, TakesOkOnlyForAChoiceThatReads) {
  PointFileChoice start;
  PointFileDialog dialog(PointFileMode::kExport, start);
  // The path is still empty, so accept() fills the label and leaves the result at its initial
  // Rejected.
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.ProblemLabel().text().isEmpty());

  dialog.PathEdit().setText("/tmp/site.dxf");
  dialog.FormatBox().setCurrentIndex(dialog.FormatBox().findData("kml"));
  EXPECT_EQ(dialog.PathEdit().text(), "/tmp/site.kml");  // the file follows the format
  EXPECT_TRUE(dialog.Problem().contains("EPSG:4547"));
  // Without the colon the system does not parse, and that message comes before the one about
  // formats that need a system.
  dialog.CrsEdit().setText("EPSG 4547");
  EXPECT_TRUE(dialog.Problem().contains("不是 EPSG:N"));
  dialog.CrsEdit().setText("EPSG:4547");
  EXPECT_TRUE(dialog.Problem().isEmpty());
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  PointFileChoice choice = dialog.Choice();
  EXPECT_EQ(choice.format, "kml");
  EXPECT_EQ(choice.crs, "EPSG:4547");

  PointFileDialog import(PointFileMode::kImport, start);
  import.PathEdit().setText("/tmp/site.csv");
  import.ColumnsEdit().setText("P,X");
  // P is a known column and X is not, so the message names X alone.
  EXPECT_TRUE(import.Problem().contains("未知的列 'X'"));
  import.ColumnsEdit().setText("");
  EXPECT_TRUE(import.Problem().isEmpty());
}

}  // namespace
}  // namespace pqv::test
