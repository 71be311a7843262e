/*
 * Turns udev's tty events into a bare yes or no: Start hands a listening monitor to the watch,
 * whose Wait and Descriptor share its one socket.
 */
#include <poll.h>

#include "serial/port_watch.h"
#include "serial/udev_handles_posix.h"

namespace pqv {
namespace {

class UdevPortWatch : public PortWatch {
 public:
  UdevPortWatch(UdevHandle udev, UdevMonitorHandle monitor) : udev_(std::move(udev)), monitor_(std::move(monitor)) {}

  bool Wait(int timeout_ms) override {
    pollfd ready{udev_monitor_get_fd(monitor_.get()), POLLIN, 0};
    // A time-out and a failed or interrupted poll both count as no change.
    if (poll(&ready, 1, timeout_ms) <= 0) return false;
    bool changed = false;
    for (;;) {
      UdevDeviceHandle device(udev_monitor_receive_device(monitor_.get()));
      if (!device) break;
      changed = true;
      // Three queued events give one true: the zero time-out ends the loop once the queue is
      // empty.
      if (poll(&ready, 1, 0) <= 0) break;
    }
    return changed;
  }
  int Descriptor() const override { return udev_monitor_get_fd(monitor_.get()); }

 private:
  // Declared before monitor_, so destroyed after it.
  UdevHandle udev_;
  UdevMonitorHandle monitor_;
};

}  // namespace

std::unique_ptr<PortWatch> PortWatch::Start(std::string* reason) {
  UdevHandle udev(udev_new());
  if (!udev) {
    *reason = "udev is not available";
    return nullptr;
  }
  UdevMonitorHandle monitor(udev_monitor_new_from_netlink(udev.get(), "udev"));
  // The filter goes in before receiving starts, so other subsystems' events never queue.
  if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor.get()) < 0) {
    *reason = "udev's monitor cannot be started";
    return nullptr;
  }
  return std::make_unique<UdevPortWatch>(std::move(udev), std::move(monitor));
}

}  // namespace pqv
