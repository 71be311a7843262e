/*
 * Brings a PortWatch into the Qt event loop: a readable descriptor or a one-second timer prompts a
 * Wait(0), and only a true result calls changed_.
 */
#include "app/port_follower.h"

#include <QSocketNotifier>
#include <QTimer>

namespace pqv {

PortFollower::PortFollower(std::unique_ptr<PortWatch> watch, std::function<void()> changed, QObject* owner)
    : QObject(owner), watch_(std::move(watch)), changed_(std::move(changed)) {
  // Without a watch neither source is set up, so take, which dereferences watch_, never runs.
  if (!watch_) return;
  auto take = [this] {
    if (watch_->Wait(0)) changed_();
  };
  if (watch_->Descriptor() >= 0) {
    auto* notifier = new QSocketNotifier(watch_->Descriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, take);
  } else {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, take);
    timer->start(1000);
  }
}

PortFollower::~PortFollower() = default;

std::unique_ptr<PortWatch> PortFollower::SystemWatch() {
  std::string ignored;  // without a watch the lists stay as they are
  return PortWatch::Start(&ignored);
}

}  // namespace pqv
