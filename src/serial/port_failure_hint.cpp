#include "serial/port_failure_hint.h"

#include "serial/port_mapping.h"

namespace pqv {
namespace {

std::string Hint(const std::string& port_name, const ComPortChoice& choice, PortOpenError error) {
  switch (error) {
    case PortOpenError::kMissing:
      if (choice.source == ComPortSource::kEnvironment) {
        return "找不到该设备:它由环境变量PQV120_" + port_name + "指定,请改正或清除该变量。";
      }
      if (!PortMappingApplies()) return "找不到该设备:请检查数据线是否插好,以及这台电脑是否有" + port_name + "。";
      return "找不到该设备:请检查数据线是否插好,并在" + std::string(kPortMappingMenuName) + "里为" +
             port_name + "选择设备(命令行: pqv120-cli ports)。";
    case PortOpenError::kDenied: {
      // Serial devices usually belong to the group dialout; one owned by root
      // alone is no group to join.
      std::string group = DeviceOwnerGroup(choice.device);
      if (group.empty() || group == "root") group = "dialout";
      return "没有使用该设备的权限:请把当前用户加入" + group + "组(sudo usermod -aG " + group +
             " $USER),然后注销并重新登录。";
    }
    case PortOpenError::kBusy:
      return "该设备正被其他程序或另一次传输占用:请先关闭它,或等它结束。";
    case PortOpenError::kOther:
      break;
  }
  return {};
}

}  // namespace

std::string PortOpenFailureDetail(const std::string& port_name, const ComPortChoice& choice,
                                  const std::string& reason, PortOpenError error) {
  std::string detail = port_name + " (" + reason + ")";
  std::string hint = Hint(port_name, choice, error);
  if (!hint.empty()) detail += "\n" + hint;
  return detail;
}

}  // namespace pqv
