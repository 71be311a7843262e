// The tests' own HKEY_CURRENT_USER on Windows, as XDG_CONFIG_HOME gives them a
// settings folder of their own elsewhere: the program's settings key is the
// same for every test, and tests that run at the same time, or one after the
// other, must not see each other's settings (nor the user's).
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string>

namespace pqv::test {

class ScratchUserRegistry {
 public:
  ScratchUserRegistry() : path_(L"Software\\PQV120 tests\\" + std::to_wstring(GetCurrentProcessId())) {
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                        nullptr) == ERROR_SUCCESS) {
      RegOverridePredefKey(HKEY_CURRENT_USER, key_);
    }
  }
  ~ScratchUserRegistry() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (key_) RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
  }
  ScratchUserRegistry(const ScratchUserRegistry&) = delete;
  ScratchUserRegistry& operator=(const ScratchUserRegistry&) = delete;

 private:
  std::wstring path_;
  HKEY key_ = nullptr;
};

}  // namespace pqv::test
#else
namespace pqv::test {
// XDG_CONFIG_HOME does the job here.
struct ScratchUserRegistry {
  ScratchUserRegistry() {}
};
}  // namespace pqv::test
#endif
