// The points in the program as the user meets them: the menu items appended
// after the existing ones, the plan dock following the text and its cursor,
// the export and the import.
#include "app/points_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTextBlock>

#include <cstdio>

#include "kinds/command_ids.h"
#include "app/command_table.h"
#include "app/frame_ui.h"
#include "app/points_plan_dock.h"
#include "app/points_plan_view.h"
#include "app/start_folder.h"
#include "app/testing/shell_fixture.h"
#include "core/testing/example_text.h"
#include "settings/comm_settings_store.h"

namespace pqv::test {
namespace {

const std::string kSite =
    "A1,TREE,1000.000,2000.000,10.000\r\n"
    "A2,WALL,1100.000,2050.000,11.000\r\n"
    "A3,TREE,1040.000,2300.000,12.500\r\n";

class Points : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
  }
  PointsCommands& Commands() { return Frame().Points(); }
  PointsPlanDock& Dock() { return Commands().PlanDock(); }
  void Load(const std::string& text) {
    View().Window().SetText(text);
    Doc().SetModifiedFlag(false);
  }
  // Shows the plan and waits until it shows n points.
  bool PlanShows(size_t n) {
    return WaitFor([&] {
      const PlanData* plan = Dock().Plan().Plan();
      return !Dock().Reading() && plan != nullptr && plan->set.points.size() == n;
    });
  }
  QList<QAction*> MenuItems(int popup) {
    return Frame().menuBar()->actions()[popup]->menu()->actions();
  }
  bool Shown(const char* text) {
    for (const MessageBoxRequest& m : dialogs_.messages) {
      if (m.text == QString::fromUtf8(text)) return true;
    }
    return false;
  }
};

TEST_F(Points, MenuItemsAreAppendedAndTheExistingOnesStayAsTheyAre) {
  const Popup popups[] = {Popup::kFile,       Popup::kEdit, Popup::kCommunication,
                          Popup::kConversion, Popup::kView, Popup::kHelp};
  for (int m = 0; m < 6; ++m) {
    SCOPED_TRACE(PopupTitle(popups[m]));
    EXPECT_EQ(Frame().menuBar()->actions()[m]->text(), QString::fromUtf8(PopupTitle(popups[m])));
    QList<QAction*> items = MenuItems(m);
    qsizetype i = 0;
    for (const CommandEntry& entry : CommandTable()) {
      if (entry.popup != popups[m]) continue;
      ASSERT_LT(i, items.size());
      EXPECT_EQ(items[i]->isSeparator(), entry.id == 0);
      if (entry.id != 0) {
        EXPECT_EQ(items[i]->data().toInt(), entry.id);
        // The text before the tab; the key after it shows only where it runs the item.
        EXPECT_EQ(items[i]->text().section(u'\t', 0, 0),
                  QString::fromUtf8(entry.menu_text).section(u'\t', 0, 0));
      }
      ++i;
    }
    // What follows the existing items is the program's own.
    QList<int> appended;
    for (; i < items.size(); ++i)
      appended << (items[i]->isSeparator() ? 0 : items[i]->data().toInt());
    if (popups[m] == Popup::kFile) {
      EXPECT_EQ(appended, (QList<int>{0, cmd::kFileExportPoints, cmd::kFileImportPoints,
                                      cmd::kFileCodeTableToFeatureCodes, cmd::kFileFeatureCodesToCodeTable}));
    } else if (popups[m] == Popup::kView) {
      EXPECT_EQ(appended, (QList<int>{0, cmd::kViewPointsPlan, cmd::kViewTransferLog}));
    } else if (popups[m] == Popup::kConversion) {
      EXPECT_EQ(appended, (QList<int>{0, cmd::kTransformCoordinates}));
    } else if (popups[m] != Popup::kCommunication) {  // the port mapping may follow there
      EXPECT_TRUE(appended.isEmpty());
    }
  }
  QAction* plan = Frame().Ui().Action(cmd::kViewPointsPlan);
  EXPECT_EQ(plan->text(), QStringLiteral("点位图(&P)"));
  EXPECT_EQ(plan->statusTip(), QStringLiteral("显示窗口中点位的平面图"));
  EXPECT_EQ(Frame().Ui().Action(cmd::kFileExportPoints)->text(), QStringLiteral("导出点位(&E)..."));
  EXPECT_EQ(Frame().Ui().Action(cmd::kFileImportPoints)->text(), QStringLiteral("导入点位(&I)..."));
  EXPECT_FALSE(Frame().Ui().Action(cmd::kFileImportPoints)->statusTip().isEmpty());

  // The item shows and hides the dock, its check mark following.
  EXPECT_TRUE(Dock().isHidden());
  plan->trigger();
  EXPECT_FALSE(Dock().isHidden());
  EXPECT_TRUE(plan->isChecked());
  Dock().close();
  EXPECT_FALSE(plan->isChecked());
  Send(cmd::kViewPointsPlan);
  EXPECT_FALSE(Dock().isHidden());
}

TEST_F(Points, ThePlanFollowsTheTextAndItsCursor) {
  Load(kSite);
  Send(cmd::kViewPointsPlan);
  ASSERT_TRUE(PlanShows(3));
  EXPECT_TRUE(Dock().Summary().contains(QStringLiteral("3 个点位")))
      << Dock().Summary().toStdString();

  // Typing a line more: the plan takes it.
  View().Window().Select(1 << 20, 1 << 20);
  View().Window().ReplaceSelection("A4,WALL,1200.000,2100.000,9.000\r\n");
  ASSERT_TRUE(PlanShows(4));

  // The line under the text cursor is marked.
  QTextCursor cursor(View().document()->findBlockByNumber(1));
  View().setTextCursor(cursor);
  EXPECT_EQ(Dock().Plan().MarkedPoints(), std::vector<size_t>{1});

  // Clicking a point moves the text cursor to its line.
  emit Dock().Plan().pointClicked(Dock().Plan().Plan()->set.points[3].offset, 4);
  EXPECT_EQ(View().textCursor().blockNumber(), 3);
  EXPECT_EQ(View().textCursor().positionInBlock(), 0);
  EXPECT_EQ(Dock().Plan().MarkedPoints(), std::vector<size_t>{3});

  // A text of no points empties the plan and says so.
  View().Window().SetText("nothing here\r\n");
  ASSERT_TRUE(PlanShows(0));
  EXPECT_EQ(Dock().Summary(), QStringLiteral("没有点位"));
}

TEST_F(Points, WhereSeveralKindsFitTheFirstIsShownAndTheUserChooses) {
  // Angle data also holds coordinate records of its stations.
  Load(ExampleText("tqx250-angles.download.txt"));
  Send(cmd::kViewPointsPlan);
  ASSERT_TRUE(WaitFor([&] { return !Dock().Reading() && Dock().Plan().Plan() != nullptr; }));
  const PlanData& first = *Dock().Plan().Plan();
  ASSERT_FALSE(first.Empty());
  EXPECT_EQ(first.Kind(), first.fits.front());
  if (first.fits.size() < 2) GTEST_SKIP() << "the example fits one kind only";
  const PointKind other = first.fits[1];
  Dock().ChooseKind(other);
  ASSERT_TRUE(WaitFor([&] { return !Dock().Reading() && Dock().Plan().Plan()->Kind() == other; }));
}

TEST_F(Points, TheFileDialogsStartInTheDataFilesFolder) {
  QDir(PathOf("")).mkdir("field");
  const QString data = WriteFile("field/day1.txt", kSite);
  ASSERT_EQ(App().OpenDocumentFile(data), CPQV120Doc::OpenResult::kOpened);
  PointExportChoice exported;
  Commands().run_export_dialog = [&](QWidget*, PointExportChoice* choice) {
    exported = *choice;
    return false;
  };
  Send(cmd::kFileExportPoints);
  EXPECT_EQ(exported.path, QDir::toNativeSeparators(PathOf("field/day1.dxf")));
  PointImportChoice imported;
  Commands().run_import_dialog = [&](QWidget*, PointImportChoice* choice) {
    imported = *choice;
    return false;
  };
  Send(cmd::kFileImportPoints);
  EXPECT_EQ(imported.browse_folder, QFileInfo(data).absolutePath());
  dialogs_.files_to_open = {QString()};
  Send(cmd::kFileOpen);
  ASSERT_EQ(dialogs_.open_folders.size(), 1u);
  EXPECT_EQ(dialogs_.open_folders[0], QFileInfo(data).absolutePath());
}

TEST_F(Points, ExportWritesTheFileAndRemembersTheAnswers) {
  Load(kSite);
  const QString csv = PathOf("site.csv");
  std::vector<PointExportChoice> offered;
  Commands().run_export_dialog = [&](QWidget*, PointExportChoice* choice) {
    offered.push_back(*choice);
    choice->path = csv;
    choice->format = ExportFormat::kCsv;
    choice->csv_columns = "P,N,E,Z,D";
    choice->csv_delimiter = "semicolon";
    return true;
  };
  Send(cmd::kFileExportPoints);
  EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().detail.toStdString();
  const std::string written = ReadFile(csv);
  EXPECT_NE(written.find("P;N;E;Z;D"), std::string::npos) << written;
  EXPECT_NE(written.find("A2;2050"), std::string::npos) << written;
  EXPECT_TRUE(Frame().Ui().MessageText().contains(QStringLiteral("3 个点位")));
  EXPECT_TRUE(Frame().Ui().MessageText().contains(QDir::toNativeSeparators(csv)))
      << Frame().Ui().MessageText().toStdString();

  // With the plan up to date, its points are the ones written.
  Send(cmd::kViewPointsPlan);
  ASSERT_TRUE(PlanShows(3));
  ASSERT_NE(Dock().CurrentPlan(), nullptr);
  std::remove(csv.toLocal8Bit().constData());
  Send(cmd::kFileExportPoints);
  EXPECT_NE(ReadFile(csv).find("A3;2300"), std::string::npos);

  // The next export, also after a restart, offers the answers given last.
  ASSERT_TRUE(Start());
  Commands().run_export_dialog = [&](QWidget*, PointExportChoice* choice) {
    offered.push_back(*choice);
    return false;  // Cancel
  };
  Load(kSite);
  Send(cmd::kFileExportPoints);
  ASSERT_EQ(offered.size(), 3u);
  // The first time, with no file behind the text: in Documents, the Chinese columns.
  EXPECT_EQ(offered[0].path, QDir::toNativeSeparators(QDir(StartFolder({}, {})).filePath(QStringLiteral("点位.dxf"))));
  EXPECT_EQ(offered[0].csv_columns, QString::fromUtf8(kChineseCsvColumns));
  EXPECT_EQ(offered[2].path, QDir::toNativeSeparators(csv));
  EXPECT_EQ(offered[2].format, ExportFormat::kCsv);
  EXPECT_EQ(offered[2].csv_columns, "P,N,E,Z,D");
  EXPECT_EQ(offered[2].csv_delimiter, "semicolon");
  // Kept in a group of its own beside the communication settings.
  std::unique_ptr<QSettings> store = OpenProgramStore();
  EXPECT_EQ(store->value("PointExport/format").toString(), "csv");
}

TEST_F(Points, ExportRefusalsAreSaidAndTheDialogComesBackWithTheAnswers) {
  // The dialog as the user answers it: OK with these answers the first time,
  // then Cancel; every offer is kept.
  std::vector<PointExportChoice> offered;
  PointExportChoice answers;
  answers.path = PathOf("site.kml");
  answers.format = ExportFormat::kKml;
  answers.crs.clear();  // a local grid cannot become longitude and latitude
  answers.text_height = 1.5;
  Commands().run_export_dialog = [&](QWidget*, PointExportChoice* choice) {
    offered.push_back(*choice);
    if (offered.size() % 2 == 0) return false;
    *choice = answers;
    return true;
  };
  Load("no points\r\n");
  Send(cmd::kFileExportPoints);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].caption, QStringLiteral("TQX全站仪提醒您"));
  EXPECT_EQ(dialogs_.messages[0].text, QStringLiteral("窗口中没有可以导出的点位"));
  EXPECT_TRUE(offered.empty());

  struct Case {
    void (*spoil)(PointExportChoice*);
    const char* says;  // in the box's text or detail
  } cases[] = {
      {[](PointExportChoice*) {}, "请在“坐标系”一栏填写点位的坐标系"},
      {[](PointExportChoice* c) { c->crs = "EPSG:nonsense"; }, "“坐标系”一栏的“EPSG:nonsense”"},
      {[](PointExportChoice* c) { c->crs = "999999"; }, "EPSG:999999"},
      {[](PointExportChoice* c) { c->crs = "4547", c->path = c->path.section(u'/', 0, -2); },
       "这是一个文件夹, 不是文件"},
      {[](PointExportChoice* c) { c->format = ExportFormat::kDxf, c->crs = "999999"; }, "EPSG:999999"},
  };
  Load(kSite);
  for (const Case& c : cases) {
    answers = PointExportChoice{};
    answers.path = PathOf("site.kml");
    answers.format = ExportFormat::kKml;
    answers.text_height = 1.5;
    c.spoil(&answers);
    offered.clear();
    dialogs_.messages.clear();
    Send(cmd::kFileExportPoints);
    ASSERT_EQ(dialogs_.messages.size(), 1u) << c.says;
    const MessageBoxRequest& box = dialogs_.messages[0];
    EXPECT_EQ(box.caption, QStringLiteral("TQX全站仪提醒您"));
    EXPECT_EQ(box.icon, MessageIcon::kNone);
    EXPECT_TRUE((box.text + box.detail).contains(QString::fromUtf8(c.says)))
        << (box.text + "|" + box.detail).toStdString();
    EXPECT_FALSE((box.text + box.detail).contains("--crs")) << box.detail.toStdString();
    // Offered again as answered, to be corrected.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].path, answers.path);
    EXPECT_EQ(offered[1].format, answers.format);
    EXPECT_EQ(offered[1].crs, answers.crs);
    EXPECT_DOUBLE_EQ(offered[1].text_height, 1.5);
  }
  EXPECT_EQ(ReadFile(PathOf("site.kml")), "<missing>");
}

TEST_F(Points, ExportAsksBeforeReplacingAFile) {
  Load(kSite);
  const QString csv = WriteFile("site.csv", "an earlier export");
  int offers = 0;
  Commands().run_export_dialog = [&](QWidget*, PointExportChoice* choice) {
    if (++offers % 2 == 0) return false;
    choice->path = csv;
    choice->format = ExportFormat::kCsv;
    return true;
  };
  // No: the file stays, and the dialog comes back.
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kFileExportPoints);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, QStringLiteral("文件已存在, 要替换它吗?"));
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kYesNo);
  EXPECT_EQ(dialogs_.messages[0].detail, QDir::toNativeSeparators(csv));
  EXPECT_EQ(ReadFile(csv), "an earlier export");
  EXPECT_EQ(offers, 2);

  // Yes: replaced.
  offers = 0;
  dialogs_.messages.clear();
  dialogs_.answers = {MessageAnswer::kYes};
  Send(cmd::kFileExportPoints);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(ReadFile(csv).rfind("\xEF\xBB\xBF点名,编码,东坐标,北坐标,高程\r\nA1,", 0), 0u);

  // A Shapefile names the files of its set that are there.
  offers = 0;
  dialogs_.messages.clear();
  WriteFile("site.shp", "old");
  WriteFile("site.dbf", "old");
  Commands().run_export_dialog = [&](QWidget*, PointExportChoice* choice) {
    if (++offers % 2 == 0) return false;
    choice->path = PathOf("site");
    choice->format = ExportFormat::kShp;
    return true;
  };
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kFileExportPoints);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, QStringLiteral("这些文件已存在, 要替换它们吗?"));
  EXPECT_EQ(dialogs_.messages[0].detail,
            QDir::toNativeSeparators(PathOf("site.shp")) + "\n" +
                QDir::toNativeSeparators(PathOf("site.dbf")));
  EXPECT_EQ(ReadFile(PathOf("site.shp")), "old");
}

TEST_F(Points, ImportPutsCoordinateLinesInTheWindowAfterTheGuard) {
  const QString csv = WriteFile("design.csv",
                                "name,east,north,height,code\n"
                                "D1,500.5,600.25,12,路灯\n"
                                "D2,510,610,,\n"
                                "D3,oops,610,1,\n");
  Commands().run_import_dialog = [&](QWidget*, PointImportChoice* choice) {
    choice->path = csv;
    return true;
  };
  View().Window().SetText("unsaved work");  // modified: the guard asks
  dialogs_.answers = {MessageAnswer::kNo};
  Send(cmd::kFileImportPoints);
  EXPECT_EQ(Text(), "unsaved work");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, QStringLiteral("文本尚未存盘,是否继续?"));

  dialogs_.answers = {MessageAnswer::kYes};
  Send(cmd::kFileImportPoints);
  EXPECT_EQ(Text().substr(0, 3), "D1,");
  EXPECT_NE(Text().find("D2,"), std::string::npos);
  EXPECT_EQ(Text().find("D3,"), std::string::npos);
  // The line that could not be read is listed, not dropped silently.
  ASSERT_EQ(dialogs_.messages.size(), 3u);
  // Counted alone: D2's empty height is a note beside it, no refusal.
  EXPECT_TRUE(dialogs_.messages[2].text.endsWith(QStringLiteral("有 1 处未能导入或有改动")))
      << dialogs_.messages[2].text.toStdString();
  EXPECT_TRUE(dialogs_.messages[2].detail.contains(QStringLiteral("没有高程")));

  // Every point in as it stands, with a note only: no refusal is counted.
  const QString flat = WriteFile("flat.csv", "name,east,north\r\nA,1,2\r\n");
  Commands().run_import_dialog = [&](QWidget*, PointImportChoice* choice) {
    choice->path = flat;
    return true;
  };
  dialogs_.answers = {MessageAnswer::kYes};
  Send(cmd::kFileImportPoints);
  EXPECT_EQ(dialogs_.messages.back().text, QStringLiteral("已导入 1 个点位"));
  EXPECT_TRUE(dialogs_.messages.back().detail.contains(QStringLiteral("没有高程")));

  // A file that is not there: said, the text left alone.
  const std::string before = Text();
  Commands().run_import_dialog = [&](QWidget*, PointImportChoice* choice) {
    choice->path = PathOf("missing.csv");
    return true;
  };
  Send(cmd::kFileImportPoints);
  EXPECT_EQ(dialogs_.messages.back().text, QStringLiteral("导入点位失败"));
  EXPECT_EQ(Text(), before);
}

TEST_F(Points, BareXAndYInDoubtShowBothReadingsAndTakeTheOneChosen) {
  const QString csv = WriteFile("xy.csv", "id,x,y\n1,3500000,500000\n");
  Commands().run_import_dialog = [&](QWidget*, PointImportChoice* choice) {
    choice->path = csv;
    return true;
  };
  dialogs_.answers = {MessageAnswer::kYes};
  Send(cmd::kFileImportPoints);
  ASSERT_GE(dialogs_.messages.size(), 1u);
  EXPECT_TRUE(dialogs_.messages[0].text.contains(QStringLiteral("东 500000.000, 北 3500000.000")))
      << dialogs_.messages[0].text.toStdString();
  EXPECT_EQ(Text().substr(0, Text().find('\r')), "1,,500000.000,3500000.000,");

  dialogs_.messages.clear();
  dialogs_.answers = {MessageAnswer::kNo, MessageAnswer::kYes};  // X east; then past the guard
  Send(cmd::kFileImportPoints);
  EXPECT_EQ(Text().substr(0, Text().find('\r')), "1,,3500000.000,500000.000,");
}

}  // namespace
}  // namespace pqv::test
