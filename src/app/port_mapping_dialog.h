// The dialog that maps COM1 .. COM6 to the serial devices of this computer:
// on Linux to device paths, on Windows to other COM ports or adapters'
// identities (serial/port_mapping.h).
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "serial/port_mapping.h"
#include "serial/port_watch.h"
#include "serial/serial_devices.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace pqv {

// The item at the end of the communication menu that opens the dialog, and
// its status-bar prompt with the tooltip after "\n".
inline constexpr const char* kPortMappingMenuText = "串口映射(&M)...";
inline constexpr const char* kPortMappingPrompt = "为COM1至COM6选择本机的串口设备\n串口映射";

class PortMappingDialog : public QDialog {
  Q_OBJECT

 public:
  using DeviceLister = std::function<std::vector<SerialDevice>()>;
  using WatchStarter = std::function<std::unique_ptr<PortWatch>()>;

  // Edits the mapping stored at mapping_path, offering the devices that
  // list_devices finds: asked again by the refresh button, and whenever the
  // watch that start_watch gives (where it gives one) sees a port come or go.
  PortMappingDialog(std::string mapping_path, DeviceLister list_devices, QWidget* parent = nullptr,
                    const WatchStarter& start_watch = {});

  // OK: saves the mapping and closes; a device path that cannot be stored, or
  // a file that cannot be written, is reported and the dialog stays open.
  void accept() override;

  // The parts of each row, for tests: the device box and what it says about
  // the device chosen.
  QComboBox* DeviceBox(int index) const { return rows_[index].box; }
  QLabel* AboutLabel(int index) const { return rows_[index].about; }
  QPushButton* RefreshButton() const { return refresh_; }
  // Empty unless the mapping file could not be read.
  QLabel* ProblemLabel() const { return problem_; }

 private:
  struct Row {
    QComboBox* box = nullptr;
    QLabel* about = nullptr;
    std::string loaded;  // the mapped device as it was read, byte for byte
  };

  void FillDeviceBoxes();
  void ShowDevices(std::vector<SerialDevice> devices);
  void ShowAbout(int index);
  // The device the row names, empty for the default one.
  std::string ChosenDevice(int index) const;

  void FollowPorts(const WatchStarter& start_watch);

  std::string mapping_path_;
  DeviceLister list_devices_;
  std::vector<SerialDevice> devices_;
  std::array<Row, kComPortCount> rows_;
  QPushButton* refresh_ = nullptr;
  QLabel* problem_ = nullptr;
};

// Shows the dialog for this user's mapping with the devices present now,
// modal to owner. True when the user saved the mapping with OK.
bool RunPortMappingDialog(QWidget* owner);

}  // namespace pqv
