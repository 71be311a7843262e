#include "serial/port_failure_hint.h"

#include "serial/com_port_names.h"

namespace pqv {
namespace {

std::string Why(PortOpenError error) {
  switch (error) {
    case PortOpenError::kMissing:
      return "找不到该设备";
    case PortOpenError::kDenied:
      return "没有使用该设备的权限";
    case PortOpenError::kBusy:
      return "该设备正被其他程序或另一次传输占用";
    case PortOpenError::kOther:
      break;
  }
  return "无法打开该设备";
}

std::string WhatToDo(const std::string& port_name, const ComPortChoice& choice, PortOpenError error) {
  switch (error) {
    case PortOpenError::kMissing:
      if (choice.source == ComPortSource::kEnvironment) {
        return "它由环境变量PQV120_" + port_name + "指定,请改正或清除该变量。";
      }
      return "请检查数据线是否插好,并在" + std::string(kPortMappingMenuName) + "里为" + port_name +
             "选择设备(命令行: pqv120-cli ports)。";
    case PortOpenError::kDenied: {
      // Serial devices usually belong to the group dialout; one owned by root
      // alone is no group to join.
      std::string group = DeviceOwnerGroup(choice.device);
      if (group.empty() || group == "root") group = "dialout";
      return "请把当前用户加入" + group + "组(sudo usermod -aG " + group + " $USER),然后注销并重新登录。";
    }
    case PortOpenError::kBusy:
      return "请先关闭它,或等它结束。";
    case PortOpenError::kOther:
      break;
  }
  return {};
}

// The USB adapters present, which the port the user wanted is likely to be.
std::string AdaptersLine(const std::string& port_name, const std::vector<SerialDevice>& present) {
  std::vector<const SerialDevice*> adapters;
  for (const SerialDevice& device : present) {
    if (device.usb) adapters.push_back(&device);
  }
  if (adapters.empty()) return {};
  std::string line = "现有 USB 串口: ";
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    const std::string name = SerialDeviceName(*adapters[i]);
    line += (i ? "; " : "") + (name.empty() ? adapters[i]->path : name + " (" + adapters[i]->path + ")");
  }
  if (adapters.size() == 1) {
    line += "\n要让" + port_name + "打开它, 请在" + std::string(kPortMappingMenuName) + "里选择它(命令行: pqv120-cli ports set " +
            port_name + " " + MappingNameOf(*adapters[0]) + ")。";
  }
  return line + "\n";
}

}  // namespace

std::string SystemTextLine(const std::string& system_text) { return "系统信息: " + system_text; }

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
