/*
 * Holds the paths in memory, newest first, and mirrors them in the user's settings: the
 * constructor reads the slots, and each later change rewrites them before listeners hear of it.
 */
#include "app/recent_file_list.h"

#include <QFileInfo>
#include <QSettings>

namespace pqv {
namespace {

const char kGroup[] = "Recent File List";

QSettings OpenStore() {
  return QSettings(QStringLiteral("Local AppWizard-Generated Applications"),
                   QStringLiteral("PQV120"));
}

QString Key(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

RecentFileList::RecentFileList(QObject* parent) : QObject(parent) {
  QSettings store = OpenStore();
  store.beginGroup(kGroup);
  for (int i = 0; i < kSize; ++i) {
    QString path = store.value(Key(i)).toString();
    if (!path.isEmpty() && !files_.contains(path)) files_.append(path);
  }
}

void RecentFileList::Add(const QString& path) {
  QString absolute = QFileInfo(path).absoluteFilePath();
  // Taking the path out first makes a reopened file move to the front instead of standing twice.
  files_.removeAll(absolute);
  files_.prepend(absolute);
  while (files_.size() > kSize) files_.removeLast();
  Store();
}

void RecentFileList::Remove(const QString& path) {
  if (files_.removeAll(QFileInfo(path).absoluteFilePath()) == 0) return;
  Store();
}

void RecentFileList::Store() {
  QSettings store = OpenStore();
  store.beginGroup(kGroup);
  for (int i = 0; i < kSize; ++i) {
    if (i < files_.size()) {
      store.setValue(Key(i), files_.at(i));
    } else {
      // When the list has shrunk, a slot left over would bring a removed path back at the next
      // start.
      store.remove(Key(i));
    }
  }
  emit changed(files_);
}

}  // namespace pqv
