/*
 * Hands tasks to this object's thread as queued events; Run also blocks its caller until the task
 * has run or Close is called. The mutex guards the flags but is not held during a task, so a task
 * may itself call Run, Post or Close.
 */
#include "app/ui_dispatcher.h"

#include <QThread>
#include <memory>

namespace pqv {

bool UiDispatcher::Run(std::function<void()> task) {
  if (Closed()) return false;
  if (QThread::currentThread() == thread()) {
    task();
    return true;
  }
  auto done = std::make_shared<bool>(false);  // guarded by mutex_
  QMetaObject::invokeMethod(
      this,
      [this, done, task = std::move(task)] {
        if (Closed()) return;
        task();
        {
          std::lock_guard lock(mutex_);
          *done = true;
        }
        ran_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  // Close can release the caller mid-task; done is shared, so the task can still set it.
  ran_.wait(lock, [&] { return *done || closed_; });
  return *done;
}

void UiDispatcher::Post(std::function<void()> task) {
  if (Closed()) return;
  QMetaObject::invokeMethod(
      this,
      [this, task = std::move(task)] {
        if (!Closed()) task();
      },
      Qt::QueuedConnection);
}

void UiDispatcher::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ran_.notify_all();
}

bool UiDispatcher::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace pqv
