// The arrival and removal of COM port interfaces, through the configuration
// manager's notification (Windows 8 and later), which needs no window. It is
// looked up when the watch starts, so that the program still runs where it
// is missing (Windows 7, wine): there every wait ends at its time-out as a
// possible change, and the caller's list is taken again at that pace.
#include "core/win32_api.h"

#include <cfgmgr32.h>

#include "serial/port_watch.h"

namespace pqv {
namespace {

// GUID_DEVINTERFACE_COMPORT, the interface class of every COM port.
constexpr GUID kComPortInterface = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};

using RegisterFunction = CONFIGRET(WINAPI*)(PCM_NOTIFY_FILTER, PVOID, PCM_NOTIFY_CALLBACK, PHCMNOTIFICATION);
using UnregisterFunction = CONFIGRET(WINAPI*)(HCMNOTIFICATION);

template <typename Function>
Function Lookup(HMODULE library, const char* name) {
  return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

class ComPortWatch : public PortWatch {
 public:
  ComPortWatch()
      : changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), library_(LoadLibraryW(L"cfgmgr32.dll")) {
    const auto register_notification = Lookup<RegisterFunction>(library_, "CM_Register_Notification");
    unregister_ = Lookup<UnregisterFunction>(library_, "CM_Unregister_Notification");
    CM_NOTIFY_FILTER filter{};
    filter.cbSize = sizeof filter;
    filter.FilterType = CM_NOTIFY_FILTER_TYPE_DEVICEINTERFACE;
    filter.u.DeviceInterface.ClassGuid = kComPortInterface;
    if (!changed_ || !register_notification || !unregister_ ||
        register_notification(&filter, this, &ComPortWatch::Notified, &notification_) != CR_SUCCESS) {
      notification_ = nullptr;
    }
  }
  ~ComPortWatch() override {
    if (notification_) unregister_(notification_);
    if (changed_) CloseHandle(changed_);
    if (library_) FreeLibrary(library_);
  }

  bool Wait(int timeout_ms) override {
    if (!notification_) {
      Sleep(static_cast<DWORD>(timeout_ms));
      return true;
    }
    return WaitForSingleObject(changed_, static_cast<DWORD>(timeout_ms)) == WAIT_OBJECT_0;
  }
  int Descriptor() const override { return -1; }

 private:
  static DWORD CALLBACK Notified(HCMNOTIFICATION, PVOID context, CM_NOTIFY_ACTION action, PCM_NOTIFY_EVENT_DATA,
                                 DWORD) {
    if (action == CM_NOTIFY_ACTION_DEVICEINTERFACEARRIVAL || action == CM_NOTIFY_ACTION_DEVICEINTERFACEREMOVAL) {
      SetEvent(static_cast<ComPortWatch*>(context)->changed_);
    }
    return ERROR_SUCCESS;
  }

  HANDLE changed_;
  HMODULE library_;
  UnregisterFunction unregister_ = nullptr;
  HCMNOTIFICATION notification_ = nullptr;
};

}  // namespace

std::unique_ptr<PortWatch> PortWatch::Start(std::string* reason) {
  auto watch = std::make_unique<ComPortWatch>();
  (void)reason;
  return watch;
}

}  // namespace pqv
