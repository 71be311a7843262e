/*
 * Keeps the code table choice as one text value under a single key. The overloads without a store
 * open the program's own for the one call and pass it on.
 */
#include "settings/code_table_store.h"

#include <QSettings>

#include "settings/comm_settings_store.h"

namespace pqv {
namespace {

const QString kKey = QStringLiteral("LineWork/code_table");

}  // namespace

std::string LoadCodeTableChoice(QSettings& store) { return store.value(kKey).toString().toStdString(); }

void SaveCodeTableChoice(const std::string& choice, QSettings& store) {
  store.setValue(kKey, QString::fromStdString(choice));
}

std::string LoadCodeTableChoice() { return LoadCodeTableChoice(*OpenProgramStore()); }

void SaveCodeTableChoice(const std::string& choice) { SaveCodeTableChoice(choice, *OpenProgramStore()); }

}  // namespace pqv
