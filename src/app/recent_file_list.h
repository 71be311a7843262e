// The recent-file list: the last four files opened or saved, newest first,
// kept in the per-user settings of the application title "PQV120" as
// "Recent File List/File1" .. "File4".
#pragma once

#include <QObject>
#include <QStringList>

namespace pqv {

class RecentFileList : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSize = 4;

  // Reads the stored list.
  explicit RecentFileList(QObject* parent = nullptr);

  QStringList Files() const { return files_; }
  // Puts the file first (once) and stores the list.
  void Add(const QString& path);
  void Remove(const QString& path);

 signals:
  void changed(const QStringList& files);

 private:
  void Store();

  QStringList files_;
};

}  // namespace pqv
