/*
 * Returns the first candidate folder that is not empty, without checking that it exists.
 */
#include "app/start_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pqv {

QString StartFolder(const QString& data_file, const QString& last_folder) {
  if (!data_file.isEmpty()) return QFileInfo(data_file).absolutePath();
  if (!last_folder.isEmpty()) return last_folder;
  // Qt gives an empty string when it cannot determine the location; the home folder then serves.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

}  // namespace pqv
