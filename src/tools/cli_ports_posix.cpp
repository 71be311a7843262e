// pqv120-cli ports: which serial devices are present, which device each COM
// name opens, and the user's mapping of COM names to devices.
#include <cstdio>
#include <filesystem>
#include <string>

#include "serial/com_port_names.h"
#include "serial/port_mapping.h"
#include "serial/serial_devices.h"
#include "serial/serial_port.h"
#include "tools/cli_commands.h"

namespace pqv::cli {
namespace {

constexpr const char* kUsage =
    "Usage: pqv120-cli ports [--dev-root DIR] [--sys-root DIR]\n"
    "       pqv120-cli ports set COMn DEVICE\n"
    "       pqv120-cli ports clear COMn\n"
    "\n"
    "Without a sub-command: lists the serial devices present, with what the system\n"
    "says about each, and the device that each of COM1 to COM6 opens. 'set' maps a\n"
    "COM name to a device for this user (an absolute path; the names under\n"
    "/dev/serial/by-id stay the same when the cable is plugged in elsewhere),\n"
    "'clear' takes the mapping away again. The environment variable PQV120_COMn,\n"
    "when set, comes before the mapping; without either COMn opens /dev/ttyS<n-1>.\n"
    "\n"
    "  --dev-root DIR, --sys-root DIR\n"
    "                    look for devices under DIR instead of /dev and /sys\n"
    "\n"
    "Exit status: 0 done, 1 the mapping could not be read or saved, 2 a usage error.\n";

// Prints the usage after the problem and gives 2; Failure prints the problem alone and gives 1,
// for commands that were well formed but could not be carried out.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "pqv120-cli ports: %s\n\n%s", problem.c_str(), kUsage);
  return 2;
}

int Failure(const std::string& problem) {
  std::fprintf(stderr, "pqv120-cli ports: %s\n", problem.c_str());
  return 1;
}

// The overload with an error code does not throw: a path that cannot be examined counts as not
// present. Links are followed, so a link whose target is gone is not present either.
bool Present(const std::string& device) {
  std::error_code error;
  return std::filesystem::exists(device, error);
}

// The environment text stops before the number, which List adds: index 2 becomes "from
// PQV120_COM3".
const char* SourceText(ComPortSource source) {
  switch (source) {
    case ComPortSource::kEnvironment:
      return "from PQV120_COM";
    case ComPortSource::kMapping:
      return "mapped";
    case ComPortSource::kDefault:
      break;
  }
  return "default";
}

// The text is gathered whole and printed before a mapping file that cannot be read is reported, so
// the user still sees the devices and names, and then gets exit status 1.
int List(const DeviceRoots& roots) {
  std::string text = "Serial devices present:\n";
  const std::vector<SerialDevice> devices = ListSerialDevices(roots);
  if (devices.empty()) text += "  none found\n";
  for (const SerialDevice& device : devices) {
    text += "  " + device.path;
    if (!device.target.empty()) text += " -> " + device.target;
    text += "\n";
    const std::string about = DescribeSerialDevice(device);
    if (!about.empty()) text += "      " + about + "\n";
  }

  const std::string path = PortMappingPath();
  // Loaded only to learn whether the file can be read and why not; the devices shown below come
  // from ChooseComPortDevice, which is given just the index.
  PortMapping ignored;
  std::string reason;
  const bool readable = LoadPortMapping(path, &ignored, &reason);
  text += "\nCOM names (mapping file: " + (path.empty() ? std::string("none, no home folder") : path) + "):\n";
  for (int index = 0; index < kComPortCount; ++index) {
    const ComPortChoice choice = ChooseComPortDevice(index);
    std::string source = SourceText(choice.source);
    if (choice.source == ComPortSource::kEnvironment) source += std::to_string(index + 1);
    // This looks at the device's path as it stands. The roots given on the command line steer only
    // the list of devices above, not the COM names.
    if (!Present(choice.device)) source += ", not present";
    text += "  " + ComPortName(index) + " = " + choice.device + "  (" + source + ")\n";
  }
  std::fputs(text.c_str(), stdout);
  if (!readable) return Failure("the mapping file cannot be read: " + reason);
  return 0;
}

// Sets (device not empty) or clears the mapping of one COM name.
int Change(const std::string& name, const std::string& device) {
  // The index counts from 0, so COM2 is 1, and a negative one means the name is not known. Name
  // and device are both checked before the mapping file is touched.
  const int index = ComPortIndex(name);
  if (index < 0) return UsageError("'" + name + "' is none of COM1 to COM6");
  std::string problem;
  // An empty device means clear and has nothing to check.
  if (!device.empty() && !CheckMappedDevice(device, &problem)) return UsageError(problem);

  const std::string path = PortMappingPath();
  PortMapping mapping;
  std::string reason;
  // Stopping here keeps a file that could not be read from being overwritten with a mapping that
  // holds only this one change.
  if (!LoadPortMapping(path, &mapping, &reason)) return Failure(reason);
  // Only this entry changes; the others are saved as they were loaded.
  mapping[index] = device;
  if (!SavePortMapping(path, mapping, &reason)) return Failure(reason);

  const std::string com = ComPortName(index);
  if (device.empty()) {
    std::printf("%s: mapping cleared (%s)\n", com.c_str(), path.c_str());
  } else {
    std::printf("%s = %s (%s)\n", com.c_str(), device.c_str(), path.c_str());
    // A device that is absent gets a note and not a refusal, so a name can be mapped while the
    // cable is unplugged.
    if (!Present(device)) std::fprintf(stderr, "pqv120-cli ports: note: %s is not present now\n", device.c_str());
  }
  // Asked after the save: the mapping is stored, but this COM name keeps opening the variable's
  // device while the variable is set.
  if (ChooseComPortDevice(index).source == ComPortSource::kEnvironment) {
    std::fprintf(stderr, "pqv120-cli ports: note: PQV120_%s is set and comes before the mapping\n", com.c_str());
  }
  return 0;
}

}  // namespace

int RunPorts(const Args& args) {
  DeviceRoots roots;
  // Options are taken out wherever they stand and the remaining words are kept in order, so the
  // sub-command is operands[0] even when options come first.
  Args operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--dev-root" || arg == "--sys-root") {
      if (i + 1 == args.size()) return UsageError(arg + " needs a folder");
      (arg == "--dev-root" ? roots.dev : roots.sys) = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + arg + "'");
    } else {
      // A lone "-" and an empty argument also land here, which is why set has to check for an
      // empty device.
      operands.push_back(arg);
    }
  }
  // The roots are used only by the list; set and clear accept the options but do not pass them on.
  if (operands.empty()) return List(roots);
  const std::string& action = operands[0];
  if (action == "set") {
    if (operands.size() != 3) return UsageError("set takes a COM name and a device");
    // Change would take the empty device as a request to clear, so it must be refused before the
    // call.
    if (operands[2].empty()) return UsageError("the device is empty; 'clear' takes a mapping away");
    return Change(operands[1], operands[2]);
  }
  if (action == "clear") {
    if (operands.size() != 2) return UsageError("clear takes a COM name");
    return Change(operands[1], "");
  }
  return UsageError("unknown sub-command '" + action + "'");
}

}  // namespace pqv::cli
