/*
 * Builds one line per COM index from the device its name opens, whether that is present or what it
 * is called, and the environment variable when that made the choice.
 */
#include "app/com_port_notes.h"

#include "serial/com_port_names.h"

namespace pqv {

std::array<QString, 6> ComPortNotes(const std::vector<SerialDevice>& present) {
  std::array<QString, 6> notes;
  for (int index = 0; index < 6; ++index) {
    const ComPortChoice choice = ChooseComPortDevice(index);
    QString about = "目前没有这个设备";
    if (DevicePresent(choice.device, present)) {
      about = "设备存在";
      for (const SerialDevice& port : present) {
        const std::string name = SerialDeviceName(port);
        // A present device that is missing from the list, or has no name, keeps the plain 设备存在.
        if (OpensPort(choice.device, port) && !name.empty()) about = QString::fromStdString(name);
      }
    }
    notes[index] = QString::fromStdString(choice.device) + ": " + about;
    if (choice.source == ComPortSource::kEnvironment) {
      notes[index] += "\n(环境变量PQV120_" + QString::fromStdString(ComPortName(index)) + ")";
    }
  }
  return notes;
}

}  // namespace pqv
