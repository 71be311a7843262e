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

namespace pqv::cli {
namespace {

// Serves both outcomes: RunPorts prints it on standard output for --help, and UsageError puts it
// on standard error after the problem.
constexpr const char* kUsage =
    "Usage: pqv120-cli ports\n"
    "\n"
    "Lists the COM ports present, with the name the system gives each (as the\n"
    "Device Manager shows them), and the device that each of COM1 to COM6 opens.\n"
    "Windows opens a COM name as it is: there is no mapping to set. The\n"
    "environment variable PQV120_COMn, when set, names another device for COMn.\n"
    "\n"
    "Exit status: 0 done, 2 a usage error.\n";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "pqv120-cli ports: %s\n\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

int RunPorts(const Args& args) {
  // Every branch below returns, so only the first argument is looked at; with no arguments the
  // loop is passed over and the lists are printed.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The two words complete the sentence themselves: clear gives "there is no mapping to clear".
    if (arg == "set" || arg == "clear") {
      return UsageError("Windows opens COM names as they are; there is no mapping to " + arg);
    }
    return UsageError("unknown argument '" + arg + "'");
  }

  const std::vector<PresentComPort> present = ListPresentComPorts();
  std::string text = "COM ports present:\n";
  if (present.empty()) text += "  none found\n";
  for (const PresentComPort& port : present) {
    text += "  " + port.name + "  " + (port.friendly_name.empty() ? port.device : port.friendly_name) + "\n";
  }
  text += "\nCOM names:\n";
  for (int index = 0; index < kComPortCount; ++index) {
    const std::string name = ComPortName(index);
    const ComPortChoice choice = ChooseComPortDevice(index);
    // For COM3 with its variable set this gives "from PQV120_COM3".
    std::string source = choice.source == ComPortSource::kEnvironment ? "from PQV120_" + name : "the system's";
    bool listed = false;
    for (const PresentComPort& port : present) listed = listed || port.name == name;
    // A device named by the variable need not be in the list of COM ports, so only the system's
    // own choice is marked as not present.
    if (choice.source != ComPortSource::kEnvironment && !listed) source += ", not present";
    text += "  " + name + " = " + choice.device + "  (" + source + ")\n";
  }
  // Finding no port is an answer and not a failure, so the status stays 0.
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace pqv::cli
