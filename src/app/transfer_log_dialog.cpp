/*
 * Fills a table from the transfer archive and hands the user's choices to the archive, the view
 * and the file dialogs. Reload copies the matching entries into entries_ and builds each table row
 * at the same index, so that Selected can turn the current row back into its entry. Code that
 * needs the archive calls EnsureStore first, which opens it on demand, for writing if possible.
 * While the dialog is shown, a timer compares the store's data version with the one last read and
 * reloads when they differ. Hiding stops the timer and closes the store.
 */
#include "app/transfer_log_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/pqv120_view.h"
#include "app/start_folder.h"
#include "archive/archive_time.h"
#include "archive/bag_reader.h"
#include "archive/bag_writer.h"
#include "core/utf8_path.h"
#include "core/version.h"
#include "archive/export_file.h"
#include "archive/listed_kinds.h"

namespace pqv {
namespace {

// Often enough that a transfer shows up while the user looks.
constexpr int kFollowMilliseconds = 1000;
// Must agree with the header labels and with the cells array in Reload, which is indexed up to
// this count. The result and the note have to stay the last two columns, since the tooltips and
// the width rule count from the end.
constexpr int kColumns = 8;

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString KindText(const archive::Entry& entry) { return Utf8(archive::TitleOfKind(entry.facts).chinese); }

// The order of the tests matters: an abandoned entry reads as interrupted before Open() is asked,
// so it is not shown as still running. Otherwise a result R with held text H reads "R (H)", and R
// alone when H is empty.
QString ResultText(const archive::Entry& entry) {
  if (archive::Abandoned(entry)) return Utf8(archive::kResultInterrupted);
  if (entry.Open()) return QStringLiteral("进行中");
  const std::string held = archive::HeldText(entry);
  return Utf8(held.empty() ? entry.result : entry.result + " (" + held + ")");
}

}  // namespace

TransferLogDialog::TransferLogDialog(CPQV120View& view, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      ask_note([](QWidget* owner, const QString& old_note, QString* note) {
        // On cancel getText returns an empty string and leaves ok false, so *note is overwritten
        // either way and only the return value tells a cancel from a cleared note.
        bool ok = false;
        *note = QInputDialog::getText(owner, QStringLiteral("备注"), QStringLiteral("备注(工地, 任务):"),
                                      QLineEdit::Normal, old_note, &ok);
        return ok;
      }),
      view_(view),
      dialogs_(dialogs),
      search_(new QLineEdit(this)),
      archiving_(new QCheckBox(QStringLiteral("记录每次传输(&K)"), this)),
      table_(new QTableWidget(this)),
      status_(new QLabel(this)),
      follow_(new QTimer(this)) {
  setWindowTitle(QStringLiteral("传输记录"));
  resize(920, 460);
  search_->setPlaceholderText(QStringLiteral("查找: 端口、设备、结果、类型或备注"));
  // Set before toggled is connected below, so taking over the view's state here does not call
  // SetArchiving.
  archiving_->setChecked(view_.Archiving());
  table_->setColumnCount(kColumns);
  table_->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("时间"), QStringLiteral("类型"),
                                     QStringLiteral("模式"), QStringLiteral("端口"), QStringLiteral("字节"),
                                     QStringLiteral("结果"), QStringLiteral("备注")});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* open = buttons->addButton(QStringLiteral("打开(&O)"), QDialogButtonBox::ActionRole);
  QPushButton* exported = buttons->addButton(QStringLiteral("导出(&E)..."), QDialogButtonBox::ActionRole);
  QPushButton* note = buttons->addButton(QStringLiteral("备注(&N)..."), QDialogButtonBox::ActionRole);
  QPushButton* bag = buttons->addButton(QStringLiteral("导出数据包(&B)..."), QDialogButtonBox::ActionRole);
  QPushButton* unbag = buttons->addButton(QStringLiteral("导入数据包(&I)..."), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(search_);
  layout->addWidget(table_);
  layout->addWidget(status_);
  layout->addWidget(archiving_);
  layout->addWidget(buttons);

  connect(open, &QPushButton::clicked, this, &TransferLogDialog::OpenSelected);
  connect(exported, &QPushButton::clicked, this, &TransferLogDialog::ExportSelected);
  connect(note, &QPushButton::clicked, this, &TransferLogDialog::EditNoteOfSelected);
  connect(bag, &QPushButton::clicked, this, &TransferLogDialog::ExportBag);
  connect(unbag, &QPushButton::clicked, this, &TransferLogDialog::ImportBag);
  // Close has the reject role and so arrives here. The dialog is only hidden, and its search text
  // and last export folder last until it is shown again.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  connect(table_, &QTableWidget::cellDoubleClicked, this, &TransferLogDialog::OpenSelected);
  connect(search_, &QLineEdit::textChanged, this, &TransferLogDialog::Reload);
  connect(archiving_, &QCheckBox::toggled, this, [this](bool on) { view_.SetArchiving(on); });
  follow_->setInterval(kFollowMilliseconds);
  // Without a store the tick does nothing: after a failed opening, the next try comes from a new
  // search, a button or showing the dialog again.
  connect(follow_, &QTimer::timeout, this, [this] {
    if (store_ && store_->DataVersion() != data_version_) Reload();
  });
}

TransferLogDialog::~TransferLogDialog() = default;

void TransferLogDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  archiving_->setChecked(view_.Archiving());
  Reload();
  follow_->start();
}

void TransferLogDialog::hideEvent(QHideEvent* event) {
  follow_->stop();
  store_.reset();  // the archive is not held open behind a closed list
  QDialog::hideEvent(event);
}

// Makes store_ usable and returns whether it is. A store that has seen damage is let go before the
// path is opened anew, and the user is told if that opening moved a file aside. If neither way of
// opening works, the status line gives the error of the opening for writing.
bool TransferLogDialog::EnsureStore() {
  if (store_ && !store_->DamageSeen()) return true;
  store_.reset();
  std::string moved_to, error;
  const std::string& path = view_.TransferArchive().Path();
  store_ = archive::ArchiveStore::Open(path, &moved_to, &error);
  if (!moved_to.empty()) {
    view_.ShowNotice(QString::fromUtf8(Speak(archive::kNoticeMovedAside)) + QStringLiteral("\n") + Utf8(moved_to));
  }
  // An archive that cannot be written (a read-only disk) is still listed.
  bool missing = false, damaged = false;
  std::string reading_error;
  if (!store_) store_ = archive::ArchiveStore::OpenToRead(path, &reading_error, &missing, &damaged);
  if (!store_) status_->setText(Utf8(view_.TransferArchive().WithPath(error)));
  return store_ != nullptr;
}

// If the store cannot be opened, the rows already shown stay and only the status line changes.
void TransferLogDialog::Reload() {
  if (!EnsureStore()) return;
  // The id is copied because Selected points into entries_, which List is about to refill; 0
  // stands for no selection.
  const std::int64_t selected = Selected() ? Selected()->id : 0;
  // Read before the list: a transfer written between the two calls then differs from this version
  // at the next tick and causes another reload, instead of being missed.
  data_version_ = store_->DataVersion();
  archive::ListFilter filter;
  filter.search = search_->text().toStdString();
  filter.limit = kMostListed;
  std::string error;
  if (!store_->List(filter, &entries_, &error)) {
    // Clearing the entries also empties the table below, so no row is left without an entry behind
    // it.
    entries_.clear();
    status_->setText(Utf8(error));
  } else {
    // Count is not given the filter: with 3000 transfers and an empty search the line says 3000 in
    // all and 2000 shown.
    const std::int64_t all = store_->Count();
    status_->setText(QStringLiteral("共 %1 次传输, 显示 %2 次。%3")
                         .arg(all)
                         .arg(entries_.size())
                         .arg(Utf8(view_.TransferArchive().Path())));
  }
  table_->setRowCount(static_cast<int>(entries_.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const archive::Entry& entry = entries_[static_cast<std::size_t>(row)];
    const QString cells[] = {QString::number(entry.id),
                             Utf8(archive::LocalTimeText(entry.facts.started_ms)),
                             KindText(entry),
                             QString::number(entry.facts.mode),
                             Utf8(entry.facts.port),
                             QString::number(entry.byte_count),
                             ResultText(entry),
                             Utf8(entry.note)};
    for (int column = 0; column < kColumns; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      // A note or a result longer than its column is read whole where it is pointed at.
      if (column >= kColumns - 2) item->setToolTip(cells[column]);
      // The table owns its items, and setItem deletes the one it replaces, so repeated reloads do
      // not pile them up.
      table_->setItem(row, column, item);
    }
    // The table keeps its selection by row, while a new transfer pushes the others down: if 5 was
    // selected in row 0 and 6 arrives, 5 is selected again in row 1.
    if (entry.id == selected) table_->selectRow(row);
  }
  // Every column but the note as wide as what it holds; the note takes the rest.
  for (int column = 0; column < kColumns - 1; ++column) table_->resizeColumnToContents(column);
}

// The pointer goes into entries_ and holds only until the next Reload. The current row can outlive
// a cleared selection, hence the test of selectedItems as well.
const archive::Entry* TransferLogDialog::Selected() const {
  const int row = table_->currentRow();
  if (row < 0 || row >= static_cast<int>(entries_.size()) || table_->selectedItems().isEmpty()) return nullptr;
  return &entries_[static_cast<std::size_t>(row)];
}

void TransferLogDialog::Say(const QString& text) { view_.ShowNotice(text); }

void TransferLogDialog::OpenSelected() {
  const archive::Entry* entry = Selected();
  if (!entry || !EnsureStore()) return;
  std::string bytes, error;
  if (!store_->Bytes(entry->id, &bytes, &error)) return Say(Utf8(error));
  // As a conversion's result: unsaved, with no file behind it.
  view_.ReplaceTextWith(bytes);
}

void TransferLogDialog::ExportSelected() {
  const archive::Entry* entry = Selected();
  if (!entry || !EnsureStore()) return;
  // Starts from the folder of the last export, with a name made from the id: entry 7 suggests
  // 传输7.txt.
  const QString suggested = QDir(StartFolder({}, export_folder_)).filePath(QStringLiteral("传输%1.txt").arg(entry->id));
  const QString path = dialogs_.ChooseFileToSave(this, suggested, QStringLiteral("所有文件 (*)"));
  if (path.isEmpty()) return;
  export_folder_ = QFileInfo(path).absolutePath();
  std::string bytes, error;
  // The file is written only once the bytes have been read, so a failed read leaves an existing
  // file at that path alone. Either failure puts its text in error.
  if (!store_->Bytes(entry->id, &bytes, &error) ||
      !archive::WriteFileReplacing(path.toUtf8().toStdString(), bytes, &error)) {
    Say(Utf8(error));
  }
}

void TransferLogDialog::EditNoteOfSelected() {
  const archive::Entry* entry = Selected();
  if (!entry || !EnsureStore()) return;
  QString note;
  // False means cancelled and keeps the old note; an empty note after OK is stored.
  if (!ask_note(this, Utf8(entry->note), &note)) return;
  std::string error;
  if (!store_->SetNote(entry->id, note.toUtf8().toStdString(), &error)) return Say(Utf8(error));
  Reload();
}

void TransferLogDialog::ExportBag() {
  if (!EnsureStore()) return;
  const QString path = dialogs_.ChooseFileToSave(this, QStringLiteral("传输数据包"), QString::fromUtf8(kBagFolderFilter));
  if (path.isEmpty()) return;
  std::vector<std::int64_t> ids;
  // Goes backwards through the newest-first list. The ids come from the list as loaded, so its
  // limit holds for the bag too: of 3000 matches the newest 2000 go out.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) ids.push_back(entry->id);
  archive::BagWritten written;
  std::string error;
  if (!archive::WriteBag(*store_, ids, path.toUtf8().toStdString(), std::string("pqv120 ") + kVersion, &written,
                         &error)) {
    return Say(Utf8(error));
  }
  QString said = QStringLiteral("数据包 %1 中有 %2 次传输。").arg(path).arg(written.transfers);
  if (written.left_open > 0) said += QStringLiteral("\n%1 次仍在进行的传输未放入。").arg(written.left_open);
  Say(said);
}

void TransferLogDialog::ImportBag() {
  if (!EnsureStore()) return;
  const QString declaration = dialogs_.ChooseFileToOpen(this, QString(), QString::fromUtf8(kBagDeclarationFilter));
  if (declaration.isEmpty()) return;
  // The user picks the declaration, but the bag is the folder around it: bag/bagit.txt gives bag.
  const std::string folder = Utf8OfPath(PathOfUtf8(declaration.toUtf8().toStdString()).parent_path());
  archive::BagTaken taken;
  std::string error;
  if (!archive::ImportBag(*store_, folder, &taken, &error)) return Say(Utf8(error));
  // Before the notice, so that the list already shows the new transfers when the user reads the
  // counts.
  Reload();
  Say(QStringLiteral("从 %1 取入 %2 次传输, %3 次以前已取入。").arg(Utf8(folder)).arg(taken.added).arg(taken.already));
}

}  // namespace pqv
