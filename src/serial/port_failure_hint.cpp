/*
 * Builds the text shown when a port cannot be opened. PortOpenFailureDetail puts it together from
 * the top: port name and cause, what to do, the USB adapters present, and last the system's own
 * message. The helpers return finished text in the chosen language, and an empty string from one
 * of them means its part is left out. Only a missing device that the environment did not name gets
 * as far as the adapters.
 */
#include "serial/port_failure_hint.h"

#include "core/language_text.h"
#include "serial/com_port_names.h"

namespace pqv {
namespace {

std::string Why(PortOpenError error) {
  switch (error) {
    case PortOpenError::kMissing:
      return Speak({"the device is not there", "找不到该设备"});
    case PortOpenError::kDenied:
      return Speak({"there is no permission to use the device", "没有使用该设备的权限"});
    case PortOpenError::kBusy:
      return Speak({"another program or another transfer is using the device", "该设备正被其他程序或另一次传输占用"});
    // Leaves the switch for the general sentence below it, so a cause is given whatever the error
    // is.
    case PortOpenError::kOther:
      break;
  }
  return Speak({"the device cannot be opened", "无法打开该设备"});
}

// The text comes back without a line end, which the caller adds; it is empty for kOther.
std::string WhatToDo(const std::string& port_name, const ComPortChoice& choice, PortOpenError error) {
  switch (error) {
    case PortOpenError::kMissing:
      // With port_name COM3 the text names PQV120_COM3.
      if (choice.source == ComPortSource::kEnvironment) {
        return Speak({"The environment variable PQV120_%1 names it; correct or clear the variable.",
                      "它由环境变量PQV120_%1指定,请改正或清除该变量。"},
                     {port_name});
      }
      // The English text uses %2 before %1 and the Chinese %1 before %2: the numbers, not the
      // order, tie the arguments to their places.
      return Speak({"See that the cable is plugged in, and choose a device for %2 in %1 (command line: "
                    "pqv120-cli ports).",
                    "请检查数据线是否插好,并在%1里为%2选择设备(命令行: pqv120-cli ports)。"},
                   {Speak(kPortMappingMenuName), port_name});
    case PortOpenError::kDenied: {
      // Serial devices usually belong to the group dialout; one owned by root
      // alone is no group to join.
      std::string group = DeviceOwnerGroup(choice.device);
      // An empty group falls back too, so the command is never shown with a gap in it.
      if (group.empty() || group == "root") group = "dialout";
      return Speak({"Add this user to the group %1 (sudo usermod -aG %1 $USER), then log out and in again.",
                    "请把当前用户加入%1组(sudo usermod -aG %1 $USER),然后注销并重新登录。"},
                   {group});
    }
    case PortOpenError::kBusy:
      return Speak({"Close it first, or wait until it ends.", "请先关闭它,或等它结束。"});
    case PortOpenError::kOther:
      break;
  }
  return {};
}

// The USB adapters present, which the port the user wanted is likely to be.
std::string AdaptersLine(const std::string& port_name, const std::vector<SerialDevice>& present) {
  // The pointers refer into present, which must stay unchanged while they are used.
  std::vector<const SerialDevice*> adapters;
  for (const SerialDevice& device : present) {
    if (device.usb) adapters.push_back(&device);
  }
  if (adapters.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    const std::string name = SerialDeviceName(*adapters[i]);
    // A device named FTDI at /dev/ttyUSB1 reads "FTDI (/dev/ttyUSB1)"; one without a name is
    // listed by its path alone.
    names += (i ? "; " : "") + (name.empty() ? adapters[i]->path : name + " (" + adapters[i]->path + ")");
  }
  std::string line = Speak({"USB serial ports present: %1", "现有 USB 串口: %1"}, {names});
  // With two or more adapters the right one is unknown, so they are only listed.
  if (adapters.size() == 1) {
    line += "\n" + Speak({"To open it as %1, choose it in %2 (command line: pqv120-cli ports set %1 %3).",
                          "要让%1打开它, 请在%2里选择它(命令行: pqv120-cli ports set %1 %3)。"},
                         {port_name, Speak(kPortMappingMenuName), MappingNameOf(*adapters[0])});
  }
  // Ends its own last line, unlike WhatToDo, because the caller appends it as it is.
  return line + "\n";
}

}  // namespace

std::string SystemTextLine(const std::string& system_text) {
  return Speak({"System message: %1", "系统信息: %1"}, {system_text});
}

std::string PortOpenFailureDetail(const std::string& port_name, const ComPortChoice& choice,
                                  const std::string& reason, PortOpenError error,
                                  const std::vector<SerialDevice>& present) {
  std::string detail = port_name + ": " + Why(error) + "\n";
  std::string hint = WhatToDo(port_name, choice, error);
  if (!hint.empty()) detail += hint + "\n";
  if (error == PortOpenError::kMissing && choice.source != ComPortSource::kEnvironment) {
    detail += AdaptersLine(port_name, present);
  }
  return detail + SystemTextLine(reason);
}

}  // namespace pqv
