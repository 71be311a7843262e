// Carries out on the user-interface thread what a transfer thread asks of the
// window and the message boxes, while that thread waits.
//
// Closing the dispatcher releases every waiting thread at once and refuses
// what comes later, so the user-interface thread can stop the transfers and
// wait for their threads without either side waiting for the other. A task
// therefore writes its results only into memory it shares the ownership of,
// never into the waiting caller's stack.
#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pqv {

class UiDispatcher : public QObject {
  Q_OBJECT

 public:
  explicit UiDispatcher(QObject* parent = nullptr) : QObject(parent) {}

  // Runs task on the thread of this object and returns once it has run (at
  // once when called there). False when the dispatcher is closed: the task
  // did not run, or its caller was released before it ended.
  bool Run(std::function<void()> task);
  // Queues task for the thread of this object without waiting; dropped once
  // the dispatcher is closed.
  void Post(std::function<void()> task);

  // From now on every Run and Post returns at once without effect.
  void Close();
  bool Closed() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ran_;
  bool closed_ = false;
};

}  // namespace pqv
