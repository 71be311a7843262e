/*
 * Composes the failure text from two or three lines: the port with the cause, a hint if there is
 * one, and the system's own words. PortOpenFailureDetail takes the cause from Why and the hint
 * from WhatToDo, which both switch on the same error. The source of the device matters only when
 * it is missing, and its path only when access is denied.
 */
#include "serial/port_failure_hint.h"

#include "serial/com_port_names.h"
#include "serial/port_mapping.h"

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
      // Tested before the mapping, because a changed mapping has no effect while the variable is
      // set.
      if (choice.source == ComPortSource::kEnvironment) {
        return "它由环境变量PQV120_" + port_name + "指定,请改正或清除该变量。";
      }
      if (!PortMappingApplies()) return "请检查数据线是否插好,以及这台电脑是否有" + port_name + "。";
      return "请检查数据线是否插好,并在" + std::string(kPortMappingMenuName) + "里为" + port_name +
             "选择设备(命令行: pqv120-cli ports)。";
    case PortOpenError::kDenied: {
      // Serial devices usually belong to the group dialout; one owned by root
      // alone is no group to join.
      std::string group = DeviceOwnerGroup(choice.device);
      // An empty group is what a device that does not exist gives, for instance.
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

}  // namespace

std::string SystemTextLine(const std::string& system_text) { return "系统信息: " + system_text; }

std::string PortOpenFailureDetail(const std::string& port_name, const ComPortChoice& choice,
                                  const std::string& reason, PortOpenError error) {
  std::string detail = port_name + ": " + Why(error) + "\n";
  std::string hint = WhatToDo(port_name, choice, error);
  // Without this test, an error that has no hint would leave a blank line before the system's
  // text.
  if (!hint.empty()) detail += hint + "\n";
  return detail + SystemTextLine(reason);
}

}  // namespace pqv
