// The arrival and removal of COM port interfaces, through the configuration
// manager's notification, which needs no window. Where the system has none
// (wine), every wait ends at its time-out as a possible change, so that the
// caller's list is taken again at that pace.
#include "core/win32_api.h"

#include <cfgmgr32.h>
#include <initguid.h>
#include <devguid.h>
#include <ntddser.h>

#include "serial/port_watch.h"

namespace pqv {
namespace {

class ComPortWatch : public PortWatch {
 public:
  ComPortWatch() : changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    CM_NOTIFY_FILTER filter{};
    filter.cbSize = sizeof filter;
    filter.FilterType = CM_NOTIFY_FILTER_TYPE_DEVICEINTERFACE;
    filter.u.DeviceInterface.ClassGuid = GUID_DEVINTERFACE_COMPORT;
    if (changed_ && CM_Register_Notification(&filter, this, &ComPortWatch::Notified, &notification_) != CR_SUCCESS) {
      notification_ = nullptr;
    }
  }
  ~ComPortWatch() override {
    if (notification_) CM_Unregister_Notification(notification_);
    if (changed_) CloseHandle(changed_);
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
  HCMNOTIFICATION notification_ = nullptr;
};

}  // namespace

std::unique_ptr<PortWatch> PortWatch::Start(std::string* reason) {
  auto watch = std::make_unique<ComPortWatch>();
  (void)reason;
  return watch;
}

}  // namespace pqv
