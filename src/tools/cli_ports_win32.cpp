// pqv120-cli ports on Windows: the COM ports present, with the names the
// system gives them, and the device each of COM1 to COM6 opens. Windows opens
// a COM name as it is, so there is no mapping to set.
#include <cstdio>
#include <string>

#include "serial/com_port_list.h"
#include "serial/com_port_names.h"
#include "serial/port_mapping.h"
#include "serial/serial_port.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

int UsageError(const std::string& problem) {
  Print(stderr, "pqv120-cli ports: %s\n\n%s", problem.c_str(),
               tool::Say(text::kPortsUsageWindows).c_str());
  return 2;
}

}  // namespace

int RunPorts(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintText(stdout, tool::Say(text::kPortsUsageWindows).c_str());
      return 0;
    }
    if (arg == "set" || arg == "clear") {
      return UsageError(tool::Say(text::kNoMappingOnWindows, {arg}));
    }
    return UsageError(tool::Say(text::kUnknownArgument, {arg}));
  }

  const std::vector<PresentComPort> present = ListPresentComPorts();
  std::string list = tool::Say(text::kComPortsPresent);
  if (present.empty()) list += tool::Say(text::kNoneFound);
  for (const PresentComPort& port : present) {
    list += "  " + port.name + "  " + (port.friendly_name.empty() ? port.device : port.friendly_name) + "\n";
  }
  list += tool::Say(text::kComNames);
  for (int index = 0; index < kComPortCount; ++index) {
    const std::string name = ComPortName(index);
    const ComPortChoice choice = ChooseComPortDevice(index);
    std::string source = choice.source == ComPortSource::kEnvironment
                             ? tool::Say(text::kFromVariable, {"PQV120_" + name})
                             : tool::Say(text::kFromSystem);
    bool listed = false;
    for (const PresentComPort& port : present) listed = listed || port.name == name;
    if (choice.source != ComPortSource::kEnvironment && !listed) source += tool::Say(text::kNotPresent);
    list += "  " + name + " = " + choice.device + "  (" + source + ")\n";
  }
  PrintText(stdout, list.c_str());
  return 0;
}

}  // namespace pqv::cli
