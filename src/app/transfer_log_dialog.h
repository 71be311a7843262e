// 查看 › 传输记录: the archive's transfers, newest first, searchable; a
// transfer opens into the window as an unsaved text, its bytes export to a
// file, and each takes a note. The list follows new transfers while open.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "archive/archive_store.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

namespace pqv {

class CPQV120View;
class Dialogs;

inline constexpr const char* kTransferLogMenuText = "传输记录(&R)";
inline constexpr const char* kTransferLogPrompt = "列出每次下传和上传, 可打开、导出和加注\n传输记录";
// The bag dialogs: a new folder's name, and the bag's declaration to open.
inline constexpr const char* kBagFolderFilter = "数据包文件夹 (*)";
inline constexpr const char* kBagDeclarationFilter = "BagIt 数据包 (bagit.txt)";

class TransferLogDialog : public QDialog {
  Q_OBJECT

 public:
  // How many of the newest matching transfers the list shows at most.
  static constexpr int kMostListed = 2000;

  TransferLogDialog(CPQV120View& view, Dialogs& dialogs, QWidget* parent);
  ~TransferLogDialog() override;

  // Reads the archive's list again, keeping the selected transfer selected.
  void Reload();
  // The selected transfer: into the window (after the unsaved-text guard),
  // its bytes to a file, its note.
  void OpenSelected();
  void ExportSelected();
  void EditNoteOfSelected();
  // The transfers listed (as the search finds them), oldest first, as a
  // BagIt bag into a new folder; a bag's transfers taken into this archive.
  void ExportBag();
  void ImportBag();

  QTableWidget& Table() { return *table_; }
  QLineEdit& Search() { return *search_; }
  QCheckBox& ArchivingBox() { return *archiving_; }
  QLabel& Status() { return *status_; }
  // The note question, replaceable for the tests: true with the new note after OK.
  std::function<bool(QWidget*, const QString& old_note, QString* note)> ask_note;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  const archive::Entry* Selected() const;
  bool EnsureStore();
  void Say(const QString& text);

  CPQV120View& view_;
  Dialogs& dialogs_;
  std::unique_ptr<archive::ArchiveStore> store_;
  std::vector<archive::Entry> entries_;
  std::int64_t data_version_ = -1;
  QString export_folder_;  // where the last export went
  QLineEdit* search_;
  QCheckBox* archiving_;
  QTableWidget* table_;
  QLabel* status_;
  QTimer* follow_;
};

}  // namespace pqv
