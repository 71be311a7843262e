// The export and import dialogs and what they keep between runs.
#include "app/points_file_dialogs.h"

#include "app/coordinate_system_picker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace pqv {
namespace {

// Apart from the format, every value given differs from its default, so an answer the dialog
// failed to take over or give back would show up.
TEST(PointExportDialog, GivesBackWhatItWasGivenAndTheFileFollowsTheFormat) {
  PointExportChoice given;
  given.path = "/data/site.dxf";
  given.format = ExportFormat::kDxf;
  given.crs = "EPSG:4547";
  given.csv_columns = "P,N,E,Z,D";
  given.csv_delimiter = "tab";
  given.csv_encoding = "gbk";
  given.three_d = false;
  // Two decimals, as many as the spin box keeps; a finer value would come back rounded.
  given.text_height = 1.25;
  given.dxf_labels = DxfLabels::kText;
  PointExportDialog dialog(given);
  PointExportChoice back = dialog.Choice();
  EXPECT_EQ(back.path, QDir::toNativeSeparators(given.path));
  EXPECT_EQ(back.format, given.format);
  EXPECT_EQ(back.crs, given.crs);
  EXPECT_EQ(back.csv_columns, given.csv_columns);
  EXPECT_EQ(back.csv_delimiter, given.csv_delimiter);
  EXPECT_EQ(back.csv_encoding, given.csv_encoding);
  EXPECT_EQ(back.three_d, given.three_d);
  EXPECT_DOUBLE_EQ(back.text_height, given.text_height);
  EXPECT_EQ(back.dxf_labels, given.dxf_labels);

  // Another format: the file takes its ending, the options that apply are open.
  QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
  // Counts every group box in the dialog, so adding a third one means changing this test.
  ASSERT_EQ(groups.size(), 2);
  auto group = [&](const char* title) {
    for (QGroupBox* g : groups) {
      if (g->title() == title) return g;
    }
    return static_cast<QGroupBox*>(nullptr);
  };
  EXPECT_FALSE(group("CSV")->isEnabled());
  EXPECT_TRUE(group("DXF")->isEnabled());
  // Setting the index emits the signal that runs FollowFormat directly, so the results can be
  // checked on the next line without exec().
  dialog.Formats()->setCurrentIndex(
      dialog.Formats()->findData(static_cast<int>(ExportFormat::kCsv)));
  EXPECT_EQ(dialog.File()->text(), QDir::toNativeSeparators("/data/site.csv"));
  EXPECT_TRUE(group("CSV")->isEnabled());
  EXPECT_FALSE(group("DXF")->isEnabled());
  // Starts from the ".csv" of the step before: the ending must be replaced, not added, also when
  // the new one is longer.
  dialog.Formats()->setCurrentIndex(
      dialog.Formats()->findData(static_cast<int>(ExportFormat::kGpkg)));
  EXPECT_EQ(dialog.Choice().path, QDir::toNativeSeparators("/data/site.gpkg"));
  EXPECT_EQ(dialog.Choice().format, ExportFormat::kGpkg);
  dialog.Formats()->setCurrentIndex(
      dialog.Formats()->findData(static_cast<int>(ExportFormat::kLandXml)));
  EXPECT_EQ(dialog.Choice().path, QDir::toNativeSeparators("/data/site.xml"));
  // Every format is offered.
  EXPECT_EQ(static_cast<size_t>(dialog.Formats()->count()), ExportFormats().size());
}

// A path kept or chosen with forward slashes is shown, and used (so that every
// message names it so), in the platform's own separators: C:\Users\... on Windows.
TEST(PointFileDialogs, ShowAndGiveBackPathsInTheNativeSeparators) {
#ifdef _WIN32
  // toNativeSeparators turns slashes into backslashes on Windows and changes nothing elsewhere,
  // hence the two expectations.
  const QString native = QString::fromUtf8("C:\\Users\\测量员\\site.dxf");
#else
  const QString native = QString::fromUtf8("C:/Users/测量员/site.dxf");
#endif
  const QString kept = QString::fromUtf8("C:/Users/测量员/site.dxf");
  PointExportChoice exported;
  exported.path = kept;
  PointExportDialog export_dialog(exported);
  EXPECT_EQ(export_dialog.File()->text(), native);
  EXPECT_EQ(export_dialog.Choice().path, native);
  // Text set after construction is not rewritten in the field, so it is Choice() that has to trim
  // it and convert the separators.
  export_dialog.File()->setText(QString::fromUtf8(" C:/Users/测量员/site.dxf "));  // typed so
  EXPECT_EQ(export_dialog.Choice().path, native);

  PointImportDialog import_dialog({kept, "", ""});
  EXPECT_EQ(import_dialog.File()->text(), native);
  EXPECT_EQ(import_dialog.Choice().path, native);
}

TEST(PointExportDialog, KeepsTheFileAsGivenWhateverItsEnding) {
  // An ending foreign to CSV, none at all, and that of another format: building the dialog must
  // not run FollowFormat, even though CSV is selected.
  for (const char* path : {"/data/points.txt", "/data/site", "/data/site.dxf"}) {
    PointExportChoice given;
    given.path = path;
    given.format = ExportFormat::kCsv;
    EXPECT_EQ(PointExportDialog(given).Choice().path, QDir::toNativeSeparators(path));
  }
}

TEST(CoordinateSystemPicker, FindsASystemByWordsOfItsNameAndGivesItsCode) {
  CoordinateSystemPicker picker("");
  // Stops here if the catalogue was not loaded, since the searches below would then say nothing
  // about the filter.
  ASSERT_GT(picker.List()->count(), 1000);
  // The words are spread over the name "CGCS2000 / 3-degree Gauss-Kruger CM 114E" and differ in
  // case, so searching for the whole phrase literally would find nothing.
  picker.Search()->setText("cgcs2000 3-degree 114E");
  std::vector<QString> shown;
  // The search hides entries and leaves them in the list, so count() alone does not tell how many
  // match.
  for (int i = 0; i < picker.List()->count(); ++i) {
    if (!picker.List()->item(i)->isHidden()) shown.push_back(picker.List()->item(i)->text());
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith("EPSG:4547  CGCS2000 / 3-degree Gauss-Kruger CM 114E"))
      << shown[0].toStdString();
  EXPECT_EQ(picker.Chosen(), "EPSG:4547");
  // Once nothing matches, the system chosen by the earlier search must not linger.
  picker.Search()->setText("no such system at all");
  EXPECT_EQ(picker.Chosen(), "");

  // Opened on the field's system, that one is chosen.
  EXPECT_EQ(CoordinateSystemPicker("4490").Chosen(), "EPSG:4490");
}

TEST(PointExportDialog, NamesTheSystemOfTheFieldUnderIt) {
  PointExportChoice given;
  // A bare code, so the label has to understand it the way CrsText does.
  given.crs = "4547";
  PointExportDialog dialog(given);
  // Both widgets are looked up by object name, as the dialog has no accessor for them.
  auto* crs = dialog.findChild<QLineEdit*>("crs");
  auto* name = dialog.findChild<QLabel*>("crsName");
  ASSERT_NE(crs, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "CGCS2000 / 3-degree Gauss-Kruger CM 114E");
  struct Case {
    const char* crs;
    const char* shown;
  } cases[] = {
      {"EPSG:4326", "WGS 84"},
      {"", "独立坐标系 (不换算)"},
      {"999999", "PROJ 不认识 EPSG:999999"},
      {"abc", "请填写 EPSG 代码, 如 4547"},
  };
  // The label has to follow each edit at once. 999999 has the form of a code but names no system,
  // while "abc" is no code, and the two get different messages.
  for (const Case& c : cases) {
    crs->setText(c.crs);
    EXPECT_EQ(name->text(), QString::fromUtf8(c.shown)) << c.crs;
  }
  EXPECT_NE(dialog.findChild<QPushButton*>("chooseCrs"), nullptr);
}

TEST(PointFileChoices, AreKeptInGroupsOfTheirOwnAndBadValuesKeepTheDefaults) {
  QTemporaryDir dir;
  // An INI file in a temporary folder keeps the test away from the user's own settings. The folder
  // is declared first, so it outlives the store that writes into it.
  QSettings store(dir.filePath("store.ini"), QSettings::IniFormat);
  PointExportChoice exported;
  exported.path = "/data/a.kml";
  exported.format = ExportFormat::kKml;
  exported.crs = "EPSG:4547";
  exported.text_height = 2;
  exported.dxf_labels = DxfLabels::kText;
  SavePointExportChoice(exported, store);
  SavePointImportChoice({"/data/b.csv", "EPSG:4548", "P,E,N,Z,D"}, store);
  // Read from the top level: a group left open by one of the save functions would nest the other
  // or hide both.
  EXPECT_EQ(store.childGroups(), (QStringList{"PointExport", "PointImport"}));

  PointExportChoice loaded = LoadPointExportChoice(store);
  EXPECT_EQ(loaded.path, exported.path);
  EXPECT_EQ(loaded.format, ExportFormat::kKml);
  EXPECT_EQ(loaded.crs, "EPSG:4547");
  EXPECT_DOUBLE_EQ(loaded.text_height, 2);
  EXPECT_EQ(loaded.dxf_labels, DxfLabels::kText);
  PointImportChoice imported = LoadPointImportChoice(store);
  EXPECT_EQ(imported.path, "/data/b.csv");
  EXPECT_EQ(imported.crs, "EPSG:4548");
  EXPECT_EQ(imported.csv_columns, "P,E,N,Z,D");

  // A full key with a slash reaches the same value that beginGroup and the short key do. The good
  // values saved before, KML, 2 and text, all differ from the defaults, so getting the defaults
  // back shows that each bad value was rejected.
  store.setValue("PointExport/format", "bmp");
  store.setValue("PointExport/text_height", "-3");
  store.setValue("PointExport/labels", "attributes");
  loaded = LoadPointExportChoice(store);
  EXPECT_EQ(loaded.dxf_labels, DxfLabels::kBlocks);
  EXPECT_EQ(loaded.format, PointExportChoice{}.format);
  EXPECT_DOUBLE_EQ(loaded.text_height, PointExportChoice{}.text_height);
}

// The choice set up here is valid as a whole, and each case further down spoils one answer of a
// copy, so a failure can be put down to that answer.
TEST(PointFileChoices, BecomeTheOptionsOrSayWhatIsWrong) {
  PointExportChoice choice;
  choice.path = "/data/a.csv";
  choice.format = ExportFormat::kCsv;
  choice.csv_columns = "P,N,E,Z,D";
  choice.csv_delimiter = "semicolon";
  choice.csv_encoding = "gbk";
  ExportOptions options;
  QString error;
  ASSERT_TRUE(ToExportOptions(choice, &options, &error)) << error.toStdString();
  EXPECT_EQ(options.csv_delimiter, ';');
  EXPECT_EQ(options.csv_encoding, CsvEncoding::kGbk);
  ASSERT_EQ(options.csv_columns.size(), 5u);
  // Index 1 is the N of "P,N,E,Z,D".
  EXPECT_EQ(options.csv_columns[1].field, CsvField::kNorth);
  // The choice names no system, which stands for a local grid.
  EXPECT_TRUE(options.system.IsLocal());
  // A bare code is an EPSG code, as surveyors write it.
  for (const char* crs : {"4547", " 4547 ", "EPSG:4547", "epsg:4547"}) {
    PointExportChoice coded = choice;
    coded.crs = crs;
    ASSERT_TRUE(ToExportOptions(coded, &options, &error)) << crs << ": " << error.toStdString();
    EXPECT_EQ(options.system.epsg, 4547) << crs;
  }

  struct Case {
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*spoil)(PointExportChoice*);
    const char* says;
  };
  // The second text is a piece of the expected message. The KML case fails because the base choice
  // has no system and KML needs longitude and latitude. The last one fails although the format is
  // CSV, as the text height is checked for every format.
  const Case cases[] = {
      {[](PointExportChoice* c) { c->path = " "; }, "文件"},
      {[](PointExportChoice* c) { c->crs = "4547m"; }, "“坐标系”一栏的“4547m”"},
      {[](PointExportChoice* c) { c->format = ExportFormat::kKml; }, "“坐标系”一栏"},
      {[](PointExportChoice* c) { c->csv_columns = "P,P"; }, "P,P"},
      {[](PointExportChoice* c) { c->csv_delimiter = "pipe"; }, "pipe"},
      {[](PointExportChoice* c) { c->csv_encoding = "latin1"; }, "latin1"},
      {[](PointExportChoice* c) { c->text_height = 0; }, "文字高度"},
  };
  for (const Case& c : cases) {
    PointExportChoice spoilt = choice;
    c.spoil(&spoilt);
    // Cleared so that a message left by the case before cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(ToExportOptions(spoilt, &options, &error)) << c.says;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
  }

  ImportOptions import;
  ASSERT_TRUE(ToImportOptions({"/data/b.csv", "EPSG:4547", "P,N,E,Z,D"}, &import, &error));
  EXPECT_EQ(import.system.epsg, 4547);
  EXPECT_EQ(import.csv_columns.size(), 5u);
  // Columns are for CSV files only; a DXF file ignores them.
  import = {};
  // The options were reset just above, so columns left from the CSV import cannot be mistaken for
  // parsed ones.
  ASSERT_TRUE(ToImportOptions({"/data/b.dxf", "", "P,N,E,Z,D"}, &import, &error));
  EXPECT_TRUE(import.csv_columns.empty());
  // Without a path the import is refused before anything else is looked at.
  EXPECT_FALSE(ToImportOptions({"", "", ""}, &import, &error));
}

}  // namespace
}  // namespace pqv
