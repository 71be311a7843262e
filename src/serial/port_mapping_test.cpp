// What a Windows mapping entry opens, on any platform: the rule is plain text.
#include "serial/port_mapping.h"

#include <gtest/gtest.h>

namespace pqv {
namespace {

TEST(IsWindowsComName, KnowsComOneTo255InAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"COM1", true},  {"com9", true},   {"COM23", true}, {"COM255", true}, {"COM256", false},
      {"COM0", false}, {"COM09", false}, {"COM", false},  {"COM1 ", false}, {"LPT1", false}};
  for (const auto& [name, is] : cases) EXPECT_EQ(IsWindowsComName(name), is) << name;
}

TEST(WindowsPortDevice, ComNamesDevicePathsAndIdentitiesOfThePortsPresent) {
  const std::vector<SerialDevice> present = {
      {.path = "COM9", .stable_name = "USB\\VID_1A86&PID_7523\\5&2C1A5F4&0&2", .usb = true},
      {.path = "COM3", .stable_name = "ACPI\\PNP0501\\1"},
  };
  const std::pair<const char*, const char*> cases[] = {
      {"COM9", "\\\\.\\COM9"},
      {"com23", "\\\\.\\COM23"},
      {"\\\\.\\COM14", "\\\\.\\COM14"},
      // The adapter keeps its identity when Windows numbers it anew.
      {"USB\\VID_1A86&PID_7523\\5&2C1A5F4&0&2", "\\\\.\\COM9"},
      {"usb\\vid_1a86&pid_7523\\5&2c1a5f4&0&2", "\\\\.\\COM9"},
      {"ACPI\\PNP0501\\1", "\\\\.\\COM3"},
      // Not plugged in.
      {"USB\\VID_0403&PID_6001\\A50285BI", ""},
  };
  for (const auto& [entry, device] : cases) EXPECT_EQ(WindowsPortDevice(entry, present), device) << entry;
}

}  // namespace
}  // namespace pqv
