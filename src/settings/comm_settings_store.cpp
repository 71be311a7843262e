#include "settings/comm_settings_store.h"

#include <QSettings>

namespace pqv {
namespace {

QSettings OpenStore() { return QSettings(QStringLiteral("Orvantis"), QStringLiteral("TotalStation")); }

template <typename Field>
void Load(QSettings& store, const char* name, Field* field) {
  bool ok = false;
  qlonglong value = store.value(QLatin1String(name)).toLongLong(&ok);
  if (ok) *field = static_cast<Field>(value);
}

}  // namespace

CommSettings LoadCommSettings() {
  CommSettings settings;
  QSettings store = OpenStore();
  Load(store, "port", &settings.port);
  Load(store, "protocol", &settings.protocol);
  Load(store, "timeout", &settings.timeout);
  Load(store, "baudrate", &settings.baudrate);
  Load(store, "bytesize", &settings.bytesize);
  Load(store, "stopbits", &settings.stopbits);
  Load(store, "parity", &settings.parity);
  Load(store, "delay", &settings.delay);
  return settings;
}

void SaveCommSettings(const CommSettings& settings) {
  QSettings store = OpenStore();
  store.setValue("port", settings.port);
  store.setValue("protocol", settings.protocol);
  store.setValue("timeout", settings.timeout);
  store.setValue("baudrate", settings.baudrate);
  store.setValue("bytesize", settings.bytesize);
  store.setValue("stopbits", settings.stopbits);
  store.setValue("parity", settings.parity);
  store.setValue("delay", settings.delay);
}

}  // namespace pqv
