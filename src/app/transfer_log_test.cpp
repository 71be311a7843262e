// The archive of transfers in the window: 查看 › 传输记录 with a download
// made through the window, the archiving switch, and the check at start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <filesystem>

#include "app/archive_commands.h"
#include "kinds/command_ids.h"
#include "app/main_frame.h"
#include "app/testing/instrument_fixture.h"
#include "app/transfer_log_dialog.h"
#include "archive/archive.h"
#include "archive/archive_store.h"
#include "core/archive_settings.h"

namespace pqv::test {
namespace {

// A download's odd bytes: control bytes, NUL, a lone LF, CR alone, code page
// 936, and a last line cut short by the end byte.
const std::string kOddBytes = std::string("PT1,\x02\x04\x05\x06,1\r\n\nA\0B\rC\r\n\xb5\xe3\xff tail", 27);

// Reaches the log through the running program's frame, so after another Start() these helpers
// speak to the new program's dialog.
class TransferLog : public InstrumentTest {
 protected:
  TransferLogDialog& Log() { return Frame().Archive().LogDialog(); }
  // Plays one whole download: the command, the prompt, the bytes with the end byte after them, and
  // the wait until the transfer has finished. If the window holds unsaved text, the guard's answer
  // must be queued beforehand, because ScriptedDialogs fails the test on a question without one.
  void Download(const std::string& bytes) {
    Send(cmd::kDownloadTqx250);
    ASSERT_TRUE(WaitForMessage("请先在微机上回车,然后在全站仪上回车!"));
    Instrument().Write(bytes + "\x03");
    ASSERT_TRUE(WaitUntilIdle());
  }
  QString Cell(int row, int column) { return Log().Table().item(row, column)->text(); }
};

TEST_F(TransferLog, ListsADownloadAndOpensExportsAndNotesIt) {
  Download(kOddBytes);
  Send(cmd::kViewTransferLog);
  ASSERT_TRUE(Log().isVisible());
  ASSERT_EQ(Log().Table().rowCount(), 1);
  EXPECT_EQ(Cell(0, 2), QStringLiteral("下传 TQX200/250"));
  // Every column but the note shows what it holds in full, the time too.
  for (int column = 0; column < 7; ++column) {
    const QFontMetrics metrics(Log().Table().font());
    EXPECT_GE(Log().Table().columnWidth(column), metrics.horizontalAdvance(Cell(0, column))) << column;
  }
  EXPECT_EQ(Cell(0, 3), QStringLiteral("2"));
  EXPECT_EQ(Cell(0, 4), QStringLiteral("COM1"));
  EXPECT_EQ(Cell(0, 5), QString::number(kOddBytes.size()));
  EXPECT_EQ(Cell(0, 6), QStringLiteral("通讯结束"));

  // Opened over the unsaved download: the guard asks, then the bytes exactly, unsaved and untitled.
  dialogs_.answers.push_back(MessageAnswer::kYes);
  Log().Table().selectRow(0);
  Log().OpenSelected();
  EXPECT_EQ(Text(), kOddBytes);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_NE(Doc().Title().indexOf(QStringLiteral("无标题")), -1) << Doc().Title().toStdString();

  dialogs_.files_to_save.push_back(PathOf("exported.txt"));
  Log().ExportSelected();
  EXPECT_EQ(ReadFile(PathOf("exported.txt")), kOddBytes);

  Log().ask_note = [](QWidget*, const QString&, QString* note) {
    *note = QStringLiteral("大桥 2号墩");
    return true;
  };
  Log().EditNoteOfSelected();
  EXPECT_EQ(Cell(0, 7), QStringLiteral("大桥 2号墩"));
  Log().Search().setText(QStringLiteral("2号墩"));
  EXPECT_EQ(Log().Table().rowCount(), 1);
  // The words the list shows find what they show.
  Log().Search().setText(QStringLiteral("下传 TQX200"));
  EXPECT_EQ(Log().Table().rowCount(), 1);
  EXPECT_EQ(Log().Table().item(0, 7)->toolTip(), QStringLiteral("大桥 2号墩"));
  Log().Search().setText(QStringLiteral("上传"));
  EXPECT_EQ(Log().Table().rowCount(), 0);
  Log().Search().setText(QStringLiteral("没有这个"));
  EXPECT_EQ(Log().Table().rowCount(), 0);
  Log().Search().clear();

  // The list follows a transfer made while it is open, newest first.
  dialogs_.answers.push_back(MessageAnswer::kYes);  // the unsaved-text guard
  Download("B\r\n");
  EXPECT_TRUE(WaitFor([&] { return Log().Table().rowCount() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(Cell(0, 5), QStringLiteral("3"));
}

TEST_F(TransferLog, ArchivingSwitchedOffKeepsNothingAndIsRemembered) {
  Send(cmd::kViewTransferLog);
  Log().ArchivingBox().setChecked(false);
  EXPECT_FALSE(View().Archiving());
  Download("A\r\n");
  // Reloads by hand, since waiting for a row that must not appear would prove nothing.
  Log().Reload();
  EXPECT_EQ(Log().Table().rowCount(), 0);
  // Replaces the program with a new one that reads the same scratch settings.
  ASSERT_TRUE(Start());
  EXPECT_FALSE(View().Archiving()) << "the choice is kept for the next start";
}

TEST_F(TransferLog, AnArchiveThatCannotBeWrittenIsSaidOnceAndTheDownloadGoesOn) {
  // A file where the archive's folder should be: nothing can be made there.
  WriteFile("not-a-folder", "x");
  ScopedEnv data_home("XDG_DATA_HOME", PathOf("not-a-folder").toStdString().c_str());
  ScopedEnv local_app_data("LOCALAPPDATA", PathOf("not-a-folder").toStdString().c_str());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return Frame().Archive().StartCheckDone(); }, std::chrono::seconds(10)));
  for (int i = 0; i < 2; ++i) {
    if (i > 0) dialogs_.answers.push_back(MessageAnswer::kYes);  // the unsaved-text guard
    Download("A\r\nB\r\n");
    EXPECT_EQ(Text(), "A\r\nB\r\n");
  }
  QCoreApplication::processEvents();
  int told = 0;
  for (const MessageBoxRequest& message : dialogs_.messages) {
    told += message.text.startsWith(QString::fromUtf8(Speak(archive::kNoticeCannotWrite))) ? 1 : 0;
  }
  EXPECT_EQ(told, 1);
}

// Changes the database through SQLite directly, behind the back of ArchiveStore, as an outside
// program would.
void Meddle(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(TransferLog, TheCheckAtStartSaysWhatWasChangedRemovedOrDamaged) {
  struct Case {
    const char* what;
    const char* sql;
    bool cut;
    const char* says;
  };
  const Case cases[] = {
      {"a changed byte", "UPDATE chunks SET bytes = CAST('X' AS BLOB) WHERE transfer = 2", false,
       "第 2 条记录与记录时不同"},
      {"a removed entry", "DELETE FROM transfers WHERE id = 2", false, "第 1 条记录之后有记录被删除"},
      {"the newest entry removed and the chain set back",
       "DELETE FROM chunks WHERE transfer = 3; DELETE FROM transfers WHERE id = 3;"
       "UPDATE chain SET seals = 2, head = (SELECT chain_hash FROM transfers WHERE seal = 2)",
       false, "已封存的却有 3 条"},
      {"a cut-off file", "PRAGMA wal_checkpoint(TRUNCATE)", true, "传输记录文件已损坏"},
      {"nothing", "SELECT 1", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The check of the last start has let go of the archive before it is made anew.
    ASSERT_TRUE(WaitFor([&] { return Frame().Archive().StartCheckDone(); }, std::chrono::seconds(10)));
    const std::string path = View().TransferArchive().Path();
    // A new archive: its head in the settings goes too.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    SaveArchiveHead(path, "");
    {
      std::string moved_to, error;
      auto store = archive::ArchiveStore::Open(path, &moved_to, &error);
      ASSERT_TRUE(store) << error;
      for (int i = 0; i < 3; ++i) {
        archive::TransferFacts facts;
        facts.kind = archive::kKindDownload;
        const std::int64_t id = store->Begin(facts, &error);
        ASSERT_TRUE(store->AppendBytes(id, std::string(5000, 'a'), &error)) << error;
        ASSERT_TRUE(store->Close(id, archive::kResultCompleted, 0, &error)) << error;
      }
    }
    Meddle(path, c.sql);
    if (c.cut) std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4096);
    dialogs_.messages.clear();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return Frame().Archive().StartCheckDone(); }, std::chrono::seconds(10)));
    if (!c.says) {
      EXPECT_TRUE(dialogs_.messages.empty());
      continue;
    }
    ASSERT_EQ(dialogs_.messages.size(), 1u) << (dialogs_.messages.empty() ? "" : dialogs_.messages.back().text.toStdString());
    const QString said = dialogs_.messages[0].text;
    EXPECT_NE(said.indexOf(QString::fromUtf8(c.says)), -1) << said.toStdString();
    EXPECT_EQ(said.indexOf(QString::fromUtf8(Speak(archive::kNoticeMovedAside))) != -1, c.cut) << said.toStdString();
    if (c.cut) {
      // The damaged file is aside, and a new archive takes the next download.
      bool kept_aside = false;
      for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        kept_aside |= file.path().filename().string().rfind("archive.sqlite.damaged-", 0) == 0;
      }
      EXPECT_TRUE(kept_aside);
      dialogs_.answers.push_back(MessageAnswer::kYes);
      Download("NEW\r\n");
      Send(cmd::kViewTransferLog);
      ASSERT_EQ(Log().Table().rowCount(), 1);
      EXPECT_EQ(Cell(0, 5), QStringLiteral("5"));
      Log().hide();
    }
  }
}

TEST_F(TransferLog, ABagOfTheTransfersListedGoesOutAndComesBackInOnce) {
  Download(kOddBytes);
  dialogs_.answers.push_back(MessageAnswer::kYes);  // the unsaved-text guard
  Download("B\r\n");
  Send(cmd::kViewTransferLog);
  ASSERT_TRUE(WaitFor([&] { return Log().Table().rowCount() == 2; }, std::chrono::seconds(5)));

  dialogs_.messages.clear();
  dialogs_.files_to_save.push_back(PathOf("bag"));
  Log().ExportBag();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.indexOf(QStringLiteral("2 次传输")), -1) << dialogs_.messages[0].text.toStdString();
  EXPECT_EQ(ReadFile(PathOf("bag/bagit.txt")), "BagIt-Version: 1.0\nTag-File-Character-Encoding: UTF-8\n");
  EXPECT_EQ(ReadFile(PathOf("bag/data/transfer-000001.bytes")), kOddBytes);

  // Into an archive of its own, twice: the second time adds nothing.
  Log().hide();
  const std::string path = View().TransferArchive().Path();
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  SaveArchiveHead(path, "");
  for (int time = 0; time < 2; ++time) {
    dialogs_.messages.clear();
    dialogs_.files_to_open.push_back(PathOf("bag/bagit.txt"));
    Log().show();
    Log().ImportBag();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    const QString said = dialogs_.messages[0].text;
    EXPECT_NE(said.indexOf(time == 0 ? QStringLiteral("取入 2 次") : QStringLiteral("取入 0 次")), -1) << said.toStdString();
    EXPECT_EQ(Log().Table().rowCount(), 2);
    Log().hide();
  }

  // A bag that does not validate: refused, naming the file.
  WriteFile("bag/data/transfer-000002.bytes", "C\r\n");
  dialogs_.messages.clear();
  dialogs_.files_to_open.push_back(PathOf("bag/bagit.txt"));
  Log().show();
  Log().ImportBag();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.indexOf(QStringLiteral("data/transfer-000002.bytes")), -1);
  EXPECT_EQ(Log().Table().rowCount(), 2);
}

}  // namespace
}  // namespace pqv::test
