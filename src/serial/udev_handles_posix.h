// libudev's objects, released when their handle goes.
#pragma once

#include <libudev.h>

#include <memory>

namespace pqv {

// Lets std::unique_ptr own libudev references: the release function is a template argument, so the
// deleter has no state, and a handle drops its one reference when destroyed or reset.
template <typename T, T* (*Unref)(T*)>
struct UdevUnref {
  void operator()(T* object) const { Unref(object); }
};

using UdevHandle = std::unique_ptr<udev, UdevUnref<udev, udev_unref>>;
using UdevEnumerateHandle = std::unique_ptr<udev_enumerate, UdevUnref<udev_enumerate, udev_enumerate_unref>>;
using UdevDeviceHandle = std::unique_ptr<udev_device, UdevUnref<udev_device, udev_device_unref>>;
using UdevMonitorHandle = std::unique_ptr<udev_monitor, UdevUnref<udev_monitor, udev_monitor_unref>>;

}  // namespace pqv
