#include "app/points_plan_reader.h"

#include <utility>

namespace pqv {

PlanReader::PlanReader(QObject* parent) : QObject(parent) {}

PlanReader::~PlanReader() {
  if (worker_.joinable()) worker_.join();
}

void PlanReader::Read(std::string text, std::optional<PointKind> wanted,
                      std::shared_ptr<const CodeTable> table) {
  Job job{std::move(text), wanted, std::move(table)};
  if (running_) {
    pending_ = std::move(job);
    return;
  }
  Start(std::move(job));
}

void PlanReader::Start(Job job) {
  if (worker_.joinable()) worker_.join();
  running_ = true;
  worker_ = std::thread([this, job = std::move(job)] {
    std::shared_ptr<const PlanData> plan = ReadPlanData(job.text, job.wanted, job.table);
    // The last thing the thread does; this object waits for it before it goes.
    QMetaObject::invokeMethod(
        this, [this, plan] { Finished(plan); }, Qt::QueuedConnection);
  });
}

void PlanReader::Finished(std::shared_ptr<const PlanData> plan) {
  running_ = false;
  // Shown even when a newer text waits: during a long download the plan
  // grows read by read.
  if (pending_) {
    Job next = std::move(*pending_);
    pending_.reset();
    Start(std::move(next));
  }
  emit planRead(std::move(plan));
}

}  // namespace pqv
