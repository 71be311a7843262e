// Runs a callback whenever a port comes or goes, for a dialog that lists
// ports while it is open: on the watch's descriptor where it has one (udev's
// monitor), else by asking it every second.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "serial/port_watch.h"

namespace pqv {

class PortFollower : public QObject {
  Q_OBJECT

 public:
  // Follows from now until owner goes; a watch that is null follows nothing.
  PortFollower(std::unique_ptr<PortWatch> watch, std::function<void()> changed, QObject* owner);
  ~PortFollower() override;

  // The system's watch, as the dialogs start it.
  static std::unique_ptr<PortWatch> SystemWatch();

 private:
  std::unique_ptr<PortWatch> watch_;
  std::function<void()> changed_;
};

}  // namespace pqv
