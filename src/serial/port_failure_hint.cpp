#include "serial/port_failure_hint.h"

#include "core/language_text.h"
#include "serial/com_port_names.h"
#include "serial/port_mapping.h"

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
    case PortOpenError::kOther:
      break;
  }
  return Speak({"the device cannot be opened", "无法打开该设备"});
}

std::string WhatToDo(const std::string& port_name, const ComPortChoice& choice, PortOpenError error) {
  switch (error) {
    case PortOpenError::kMissing:
      if (choice.source == ComPortSource::kEnvironment) {
        return Speak({"The environment variable PQV120_%1 names it; correct or clear the variable.",
                      "它由环境变量PQV120_%1指定,请改正或清除该变量。"},
                     {port_name});
      }
      if (!PortMappingApplies()) {
        return Speak({"See that the cable is plugged in, and that this computer has %1.",
                      "请检查数据线是否插好,以及这台电脑是否有%1。"},
                     {port_name});
      }
      return Speak({"See that the cable is plugged in, and choose a device for %2 in %1 (command line: "
                    "pqv120-cli ports).",
                    "请检查数据线是否插好,并在%1里为%2选择设备(命令行: pqv120-cli ports)。"},
                   {Speak(kPortMappingMenuName), port_name});
    case PortOpenError::kDenied: {
      // Serial devices usually belong to the group dialout; one owned by root
      // alone is no group to join.
      std::string group = DeviceOwnerGroup(choice.device);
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

}  // namespace

std::string SystemTextLine(const std::string& system_text) {
  return Speak({"System message: %1", "系统信息: %1"}, {system_text});
}

std::string PortOpenFailureDetail(const std::string& port_name, const ComPortChoice& choice,
                                  const std::string& reason, PortOpenError error) {
  std::string detail = port_name + ": " + Why(error) + "\n";
  std::string hint = WhatToDo(port_name, choice, error);
  if (!hint.empty()) detail += hint + "\n";
  return detail + SystemTextLine(reason);
}

}  // namespace pqv
