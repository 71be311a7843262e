/*
 * Keeps the archiving switch and one archive head in the program's settings store, opening the
 * store anew for each call. There is a single slot for the head, so its archive's path is saved
 * beside it and checked on loading.
 */
#include "settings/archive_settings.h"

#include <QSettings>

#include "settings/comm_settings_store.h"

namespace pqv {
namespace {

// Beside the eight communication settings, in a group of their own.
constexpr const char* kArchivingKey = "Archive/enabled";
constexpr const char* kHeadPathKey = "Archive/head_path";
constexpr const char* kHeadKey = "Archive/head";

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

bool LoadArchiving() { return OpenProgramStore()->value(kArchivingKey, true).toBool(); }

void SaveArchiving(bool on) {
  auto store = OpenProgramStore();
  store->setValue(kArchivingKey, on);
  store->sync();
}

std::string LoadArchiveHead(const std::string& archive_path) {
  auto store = OpenProgramStore();
  // The match is on the path's text, so another spelling of the same path finds no head.
  if (store->value(kHeadPathKey).toString() != Utf8(archive_path)) return "";
  return store->value(kHeadKey).toString().toStdString();
}

void SaveArchiveHead(const std::string& archive_path, const std::string& text) {
  auto store = OpenProgramStore();
  store->setValue(kHeadPathKey, Utf8(archive_path));
  store->setValue(kHeadKey, Utf8(text));
  store->sync();
}

}  // namespace pqv
