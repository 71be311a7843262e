/*
 * Formats serial devices for the port list and follows them as they come and go. WatchPorts prints
 * the present devices, then lists them again after each wake of the watch and compares the new
 * list with the last one. Both the first list and the changes are built from PortListEntry, so a
 * device looks the same in either.
 */
#include "tools/cli_port_list.h"

#include <cstdio>

#include "core/cancel_token.h"
#include "serial/port_mapping.h"
#include "serial/port_watch.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"
#include "tools/tool_signal_stop.h"

namespace pqv::cli {
namespace {

// The facts of DescribeSerialDevice without the name, which the first line has.
std::string Facts(const SerialDevice& device) {
  SerialDevice nameless = device;
  nameless.friendly_name = nameless.maker = nameless.product = "";
  return DescribeSerialDevice(nameless);
}

// An entry's position is its COM port index; PortListEntry relies on that to name the port.
std::vector<ComPortChoice> CurrentChoices() {
  std::vector<ComPortChoice> choices;
  for (int index = 0; index < kComPortCount; ++index) choices.push_back(ChooseComPortDevice(index));
  return choices;
}

// A port of after that before lacks, marked with sign.
std::string Changes(const std::vector<SerialDevice>& before, const std::vector<SerialDevice>& after,
                    const tool::Text& sign, const std::vector<ComPortChoice>& choices) {
  // Called twice with the lists swapped: old to new gives the ports that came, new to old those
  // that went.
  std::string lines;
  for (const SerialDevice& device : after) {
    bool known = false;
    // Path and stable name must both agree, so another device on the same path shows as one gone
    // and one come.
    for (const SerialDevice& old : before) known = known || (old.path == device.path && old.stable_name == device.stable_name);
    // The sign replaces the two blanks that begin an entry, so PortListEntry must keep starting
    // with them.
    if (!known) lines += tool::Say(sign) + PortListEntry(device, choices).substr(2);
  }
  return lines;
}

}  // namespace

std::string PortListEntry(const SerialDevice& device, const std::vector<ComPortChoice>& choices) {
  std::string entry = "  " + device.path;
  const std::string name = SerialDeviceName(device);
  if (!name.empty()) entry += "  " + name;
  std::string coms;
  for (std::size_t index = 0; index < choices.size(); ++index) {
    if (!choices[index].device.empty() && OpensPort(choices[index].device, device)) {
      coms += (coms.empty() ? "" : ", ") + ComPortName(static_cast<int>(index));
    }
  }
  if (!coms.empty()) entry += "  <- " + coms;
  entry += "\n";
  if (!device.stable_name.empty()) entry += "      " + device.stable_name + "\n";
  const std::string facts = Facts(device);
  if (!facts.empty()) entry += "      " + facts + "\n";
  return entry;
}

int WatchPorts() {
  std::string reason;
  // Started before the first listing, so a change during that listing already falls within the
  // watch.
  std::unique_ptr<PortWatch> watch = PortWatch::Start(&reason);
  if (!watch) {
    Print(stderr, "pqv120-cli ports: %s\n", reason.c_str());
    return 1;
  }
  std::vector<SerialDevice> ports = ListSerialDevices();
  std::string list = tool::Say(text::kSerialDevicesPresent);
  if (ports.empty()) list += tool::Say(text::kNoneFound);
  for (const SerialDevice& device : ports) list += PortListEntry(device, CurrentChoices());
  PrintText(stdout, (list + tool::Say(text::kWatching)).c_str());
  std::fflush(stdout);

  CancelToken cancel;
  const int signal = RunStoppableBySignal(cancel, [] {}, [&] {
    while (!cancel.Cancelled()) {
      // The wait is bounded so that a cancel is noticed even when no port changes.
      if (!watch->Wait(250)) continue;
      std::vector<SerialDevice> now = ListSerialDevices();
      const std::vector<ComPortChoice> choices = CurrentChoices();
      const std::string lines =
          Changes(ports, now, text::kPortCame, choices) + Changes(now, ports, text::kPortWent, choices);
      if (!lines.empty()) {
        PrintText(stdout, lines.c_str());
        std::fflush(stdout);
      }
      // Replaced after both comparisons, which still need the old list.
      ports = std::move(now);
    }
  });
  // Ctrl-C is how the watch ends: not a failure.
  (void)signal;
  return 0;
}

}  // namespace pqv::cli
