/*
 * Keeps a combo box, the stored choice and the loaded table in step. A pick by the user goes
 * through OnActivated, which turns the file row into a path, and then through Choose, which reads
 * the table before it changes choice_, table_ or the store. Show rebuilds the rows from a choice
 * alone, so calling it with choice_ also puts the selection back after a cancel or a failed read.
 */
#include "app/code_table_box.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "app/dialogs.h"
#include "app/shell_texts.h"
#include "settings/code_table_store.h"

namespace pqv {
namespace {

const QString kNone = QStringLiteral("none");
const QString kChooseFile = QStringLiteral("?");

}  // namespace

CodeTableBox::CodeTableBox(Dialogs& dialogs, QWidget* parent) : QComboBox(parent), dialogs_(dialogs) {
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const std::string kept = LoadCodeTableChoice();
  CodeTableRead read = ReadChosenCodeTable(kept);
  if (read.error.empty()) {
    choice_ = kept;
    table_ = std::make_shared<CodeTable>(std::move(read.table));
  }
  Show(choice_);
  // Show writes the general tooltip, so the reason has to be set after it. choice_ is still empty
  // in this case and table_ is the empty table it starts with.
  if (!read.error.empty()) setToolTip(QString::fromStdString(read.error));
  connect(this, &QComboBox::activated, this, &CodeTableBox::OnActivated);
}

void CodeTableBox::Show(const std::string& choice) {
  // Clearing and refilling moves the current index; the blocker keeps those changes from
  // listeners.
  const QSignalBlocker quiet(this);
  clear();
  addItem(QStringLiteral("不连线"), kNone);
  addItem(QStringLiteral("默认编码表"), QString::fromUtf8(kDefaultCodeTableChoice));
  const QString chosen = QString::fromStdString(choice);
  if (!choice.empty() && choice != "none" && choice != kDefaultCodeTableChoice) {
    addItem(QFileInfo(chosen).fileName(), chosen);
  }
  addItem(QStringLiteral("选择编码表文件..."), kChooseFile);
  const int at = findData(choice.empty() ? kNone : chosen);
  setCurrentIndex(at < 0 ? 0 : at);
  setToolTip(QStringLiteral("编码表: 线编码的点依测量的顺序连成线 (编码,类型,图层,颜色)"));
}

void CodeTableBox::OnActivated(int index) {
  QString choice = itemData(index).toString();
  if (choice == kChooseFile) {
    const QString folder =
        choice_.empty() ? QDir::homePath() : QFileInfo(QString::fromStdString(choice_)).absolutePath();
    choice = dialogs_.ChooseFileToOpen(this, folder, QStringLiteral("编码表 (*.csv *.txt);;所有文件 (*)"));
    if (choice.isEmpty()) {
      Show(choice_);
      return;
    }
  }
  Choose(choice.toStdString());
}

bool CodeTableBox::Choose(const std::string& choice) {
  CodeTableRead read = ReadChosenCodeTable(choice);
  if (!read.error.empty()) {
    dialogs_.ShowMessage(this, {QString::fromUtf8(text::kNoticeCaption), QStringLiteral("无法使用该编码表"),
                                MessageButtons::kOk, MessageIcon::kExclamation,
                                QString::fromStdString(read.error)});
    Show(choice_);
    return false;
  }
  // "none" is held and saved as "", which Show maps back to the 不连线 row.
  choice_ = choice == "none" ? "" : choice;
  // A new object each time: whoever still holds the pointer from Table() keeps the earlier table
  // unchanged.
  table_ = std::make_shared<CodeTable>(std::move(read.table));
  SaveCodeTableChoice(choice_);
  Show(choice_);
  if (!read.problems.empty()) {
    QStringList problems;
    for (const std::string& problem : read.problems) problems << QString::fromStdString(problem);
    dialogs_.ShowMessage(this, {QString::fromUtf8(text::kNoticeCaption),
                                QStringLiteral("编码表中有 %1 行未用").arg(read.problems.size()),
                                MessageButtons::kOk, MessageIcon::kNone, problems.join(u'\n')});
  }
  emit tableChanged();
  return true;
}

}  // namespace pqv
