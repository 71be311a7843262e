// pqv120-cli ports: which serial ports are present, which device each COM
// name opens, and the user's mapping of COM names to devices; the same on
// Linux and Windows.
#include <cstdio>
#include <string>
#include <vector>

#include "serial/com_port_names.h"
#include "serial/port_mapping.h"
#include "serial/serial_devices.h"
#include "serial/serial_port.h"
#include "tools/cli_commands.h"
#include "tools/cli_port_list.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

// Gives 2 for the caller to return at once; the whole usage text follows the problem on standard
// error.
int UsageError(const std::string& problem) {
  Print(stderr, "pqv120-cli ports: %s\n\n%s", problem.c_str(), tool::Say(text::kPortsUsage).c_str());
  return 2;
}

// Status 1 without the usage text: the arguments were right, but the mapping could not be read or
// saved.
int Failure(const std::string& problem) {
  Print(stderr, "pqv120-cli ports: %s\n", problem.c_str());
  return 1;
}

// index counts from 0 while the names count from 1: index 1 gives COM2 and so the variable
// PQV120_COM2.
std::string SourceText(const ComPortChoice& choice, int index) {
  switch (choice.source) {
    case ComPortSource::kEnvironment:
      return tool::Say(text::kFromVariable, {"PQV120_" + ComPortName(index)});
    case ComPortSource::kMapping:
      return tool::Say(text::kFromMapping);
    case ComPortSource::kDefault:
      break;
  }
  return tool::Say(text::kFromDefault);
}

int List() {
  const std::vector<SerialDevice> devices = ListSerialDevices();
  std::vector<ComPortChoice> choices;
  for (int index = 0; index < kComPortCount; ++index) choices.push_back(ChooseComPortDevice(index));

  std::string list = tool::Say(text::kSerialDevicesPresent);
  if (devices.empty()) list += tool::Say(text::kNoneFound);
  for (const SerialDevice& device : devices) list += PortListEntry(device, choices);

  const std::string path = PortMappingPath();
  PortMapping ignored;
  std::string reason;
  // A mapping that does not load fails the command only after the list is printed, so the ports
  // present still show.
  const bool readable = LoadPortMapping(path, &ignored, &reason);
  list += tool::Say(text::kComNamesWithMapping, {path.empty() ? tool::Say(text::kNoMappingFile) : path});
  for (int index = 0; index < kComPortCount; ++index) {
    std::string source = SourceText(choices[index], index);
    // kNotPresent brings its own comma: "mapped" becomes "mapped, not present".
    if (!DevicePresent(choices[index].device, devices)) source += tool::Say(text::kNotPresent);
    list += "  " + ComPortName(index) + " = " + choices[index].device + "  (" + source + ")\n";
  }
  PrintText(stdout, list.c_str());
  if (!readable) return Failure(tool::Say(text::kMappingUnreadable, {reason}));
  return 0;
}

// Sets (device not empty) or clears the mapping of one COM name.
int Change(const std::string& name, const std::string& device) {
  // A name outside COM1 to COM6 gives a negative index, which must not reach mapping[index] below.
  const int index = ComPortIndex(name);
  if (index < 0) return UsageError(tool::Say(text::kNoComName, {name}));
  std::string problem;
  if (!device.empty() && !CheckMappedDevice(device, &problem)) return UsageError(problem);

  const std::string path = PortMappingPath();
  PortMapping mapping;
  std::string reason;
  // The whole mapping is read before one entry changes; when that fails nothing is saved, so a
  // file that could not be read is not written over.
  if (!LoadPortMapping(path, &mapping, &reason)) return Failure(reason);
  // An empty device is how an entry is cleared; its line then leaves the file.
  mapping[index] = device;
  if (!SavePortMapping(path, mapping, &reason)) return Failure(reason);

  const std::string com = ComPortName(index);
  if (device.empty()) {
    PrintText(stdout, tool::Say(text::kMappingCleared, {com, path}).c_str());
  } else {
    PrintText(stdout, (com + " = " + device + " (" + path + ")\n").c_str());
    // The mapping's own device, whatever a variable may put before it.
    if (!DevicePresent(PlatformComPortDevice(index).device, ListSerialDevices())) {
      PrintText(stderr, ("pqv120-cli ports: " + tool::Say(text::kNoteNotPresent, {device}) + "\n").c_str());
    }
  }
  // Asked after saving, for set and clear alike: with PQV120_COM2 set, the new entry is saved but
  // COM2 still opens the variable's device. The status stays 0.
  if (ChooseComPortDevice(index).source == ComPortSource::kEnvironment) {
    Print(stderr, "pqv120-cli ports: %s\n", tool::Say(text::kNoteVariableFirst, {"PQV120_" + com}).c_str());
  }
  return 0;
}

}  // namespace

int RunPorts(const Args& args) {
  Args operands;
  bool watch = false;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintText(stdout, tool::Say(text::kPortsUsage).c_str());
      return 0;
    } else if (arg == "--watch") {
      watch = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone '-' and an empty argument do not come here but count as operands; the size test
      // also keeps arg[0] off an empty string.
      return UsageError(tool::Say(text::kUnknownOption, {arg}));
    } else {
      operands.push_back(arg);
    }
  }
  if (watch) {
    // Judged after the arguments are read, so --watch is refused before or behind a sub-command,
    // and nothing is changed.
    if (!operands.empty()) return UsageError(tool::Say(text::kWatchAlone));
    return WatchPorts();
  }
  if (operands.empty()) return List();
  const std::string& action = operands[0];
  if (action == "set") {
    if (operands.size() != 3) return UsageError(tool::Say(text::kSetTakes));
    // Change takes an empty device as clear, so without this check set COM1 "" would take the
    // mapping away.
    if (operands[2].empty()) return UsageError(tool::Say(text::kDeviceEmpty));
    return Change(operands[1], operands[2]);
  }
  if (action == "clear") {
    if (operands.size() != 2) return UsageError(tool::Say(text::kClearTakes));
    return Change(operands[1], "");
  }
  return UsageError(tool::Say(text::kUnknownSubCommand, {action}));
}

}  // namespace pqv::cli
