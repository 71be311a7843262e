#include "settings/comm_settings_store.h"

#include <QSettings>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>

#include "core/stored_settings.h"

namespace pqv {
namespace {

constexpr const char* kOrganization = "Orvantis";
constexpr const char* kApplication = "TotalStation";

// A stored value as the 32 bits it holds. The registry gives a REG_DWORD back as
// a number; the settings file gives text. Anything that is not a whole number
// from -2^31 to 2^32-1 (the signed and the unsigned reading of 32 bits) is not a
// 32-bit value and is refused.
std::optional<std::uint32_t> StoredBits(const QVariant& value) {
  bool ok = false;
  qlonglong number = 0;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
      number = value.toLongLong(&ok);
      break;
    case QMetaType::ULongLong: {
      qulonglong unsigned_number = value.toULongLong(&ok);
      if (!ok || unsigned_number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      number = static_cast<qlonglong>(unsigned_number);
      break;
    }
    case QMetaType::QString:
      return StoredBitsOfText(value.toString().toStdString());
    default:
      return std::nullopt;
  }
  if (!ok || number < std::numeric_limits<std::int32_t>::min() ||
      number > static_cast<qlonglong>(std::numeric_limits<std::uint32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

}  // namespace

CommSettings LoadCommSettings(QSettings& store) {
  CommSettings settings;
  for (const char* name : kStoredSettingNames) {
    if (std::optional<std::uint32_t> bits = StoredBits(store.value(name))) SetStoredSetting(&settings, name, *bits);
  }
  return settings;
}

void SaveCommSettings(const CommSettings& settings, QSettings& store) {
  // QVariant int and uint become REG_DWORD values in the registry.
  store.setValue("port", int{settings.port});
  store.setValue("protocol", int{settings.protocol});
  store.setValue("timeout", int{settings.timeout});
  store.setValue("baudrate", int{settings.baudrate});
  store.setValue("bytesize", int{settings.bytesize});
  store.setValue("stopbits", int{settings.stopbits});
  store.setValue("parity", int{settings.parity});
  store.setValue("delay", uint{settings.delay});
  store.sync();
}

std::unique_ptr<QSettings> OpenProgramStore() {
  auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           kOrganization, kApplication);
  store->setFallbacksEnabled(false);  // the program's own key only
  return store;
}

CommSettings LoadCommSettings() { return LoadCommSettings(*OpenProgramStore()); }

void SaveCommSettings(const CommSettings& settings) {
  SaveCommSettings(settings, *OpenProgramStore());
}

}  // namespace pqv
