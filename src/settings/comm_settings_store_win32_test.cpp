// The settings in the registry, as an earlier installation keeps them: one
// REG_DWORD value each under HKEY_CURRENT_USER\Software\Orvantis\TotalStation.
#include "settings/comm_settings_store.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <QSettings>

#include <optional>
#include <string>

#include "core/stored_settings.h"

namespace pqv {
namespace {

constexpr const wchar_t* kProgramKey = L"Software\\Orvantis\\TotalStation";
// The order matters: the arrays of DWORDs in the tests below are matched to these names by index.
const wchar_t* const kNames[] = {L"port",     L"protocol", L"timeout", L"baudrate",
                                 L"bytesize", L"stopbits", L"parity",  L"delay"};

// A REG_DWORD value as the registry holds it; nullopt when missing or of another type.
std::optional<DWORD> StoredDword(const std::wstring& key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  // RRF_RT_ANY lets a value of another type through, so the type is checked here. A value longer
  // than four bytes makes the call itself fail, and a shorter one is caught by its size.
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return std::nullopt;
  }
  return value;
}

// A key of its own under the program's, gone again after the test.
class ScratchKey {
 public:
  // Only the path is made here; the key comes into being with the first value written. The process
  // id keeps test programs running at the same time apart, but tests within one program share the
  // path, so each must delete the key before the next begins.
  ScratchKey() : path_(std::wstring(kProgramKey) + L"\\test-" + std::to_wstring(GetCurrentProcessId())) {}
  ~ScratchKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
  const std::wstring& Path() const { return path_; }
  // QSettings wants the hive spelled out in the path, while the registry functions take it as a
  // separate handle.
  QString ForQt() const { return QString::fromStdWString(L"HKEY_CURRENT_USER\\" + path_); }
  void SetDword(const wchar_t* name, DWORD value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), name, REG_DWORD, &value, sizeof value),
              ERROR_SUCCESS);
  }

 private:
  std::wstring path_;
};

// Values at the edges: -1 and 4294967295 have the same 32 bits, so only the field's type tells
// them apart on reading, and a 0 must be stored like any other number.
CommSettings Unusual() {
  CommSettings settings;
  settings.port = 5;
  settings.protocol = 1;
  settings.timeout = 1000;
  settings.baudrate = -1;  // no button chosen in the dialog
  settings.bytesize = 0;
  settings.stopbits = 1;
  settings.parity = 2;
  settings.delay = 4294967295u;
  return settings;
}

TEST(CommSettingsRegistry, WritesEveryValueAsDword) {
  ScratchKey key;
  const CommSettings saved = Unusual();
  {
    // The block ends the life of this QSettings, which writes out pending changes at the latest
    // when destroyed, before the registry is read directly.
    QSettings store(key.ForQt(), QSettings::NativeFormat);
    SaveCommSettings(saved, store);
  }
  const DWORD expected[] = {5, 1, 1000, 0xFFFFFFFF, 0, 1, 2, 0xFFFFFFFF};
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    SCOPED_TRACE(QString::fromWCharArray(kNames[i]).toStdString());
    EXPECT_EQ(StoredDword(key.Path(), kNames[i]), expected[i]);
  }
  QSettings store(key.ForQt(), QSettings::NativeFormat);
  EXPECT_EQ(LoadCommSettings(store), saved);
}

TEST(CommSettingsRegistry, ReadsTheDwordsAnEarlierInstallationLeft) {
  ScratchKey key;
  // 0x80000000 is one more than a signed 32-bit integer can hold, so the delay must be read as
  // unsigned.
  const DWORD stored[] = {2, 1, 30, 3, 0, 1, 1, 0x80000000};
  for (std::size_t i = 0; i < std::size(kNames); ++i) key.SetDword(kNames[i], stored[i]);
  QSettings store(key.ForQt(), QSettings::NativeFormat);
  CommSettings settings = LoadCommSettings(store);
  EXPECT_EQ(settings.port, 2);
  EXPECT_EQ(settings.protocol, 1);
  EXPECT_EQ(settings.timeout, 30);
  EXPECT_EQ(settings.baudrate, 3);
  EXPECT_EQ(settings.bytesize, 0);
  EXPECT_EQ(settings.stopbits, 1);
  EXPECT_EQ(settings.parity, 1);
  EXPECT_EQ(settings.delay, 0x80000000u);
}

// The program's own store is that key; what it held before is put back.
TEST(CommSettingsRegistry, TheUserStoreIsTheProgramsKey) {
  HKEY existing = nullptr;
  const bool existed = RegOpenKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, KEY_READ, &existing) == ERROR_SUCCESS;
  if (existed) RegCloseKey(existing);
  const CommSettings before = LoadCommSettings();

  CommSettings saved = Unusual();
  saved.timeout = 77;
  SaveCommSettings(saved);
  EXPECT_EQ(StoredDword(kProgramKey, L"timeout"), 77u);
  EXPECT_EQ(StoredDword(kProgramKey, L"delay"), 0xFFFFFFFFu);
  EXPECT_EQ(LoadCommSettings(), saved);
  EXPECT_EQ(ReadStoredCommSettings(), saved);  // as pqv120-cli reads it, without Qt

  if (existed) {
    SaveCommSettings(before);
  } else {
    RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kProgramKey);
  }
}

}  // namespace
}  // namespace pqv
