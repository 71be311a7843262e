// Reads the plan of a text on a thread of its own, so that a large text or a
// fast download never holds up the window. One read runs at a time; a text
// given while one runs waits, and only the latest is read.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/points_plan_data.h"

namespace pqv {

class PlanReader : public QObject {
  Q_OBJECT

 public:
  explicit PlanReader(QObject* parent = nullptr);
  // Waits for the read that runs.
  ~PlanReader() override;

  void Read(std::string text, std::optional<PointKind> wanted,
            std::shared_ptr<const CodeTable> table = nullptr);
  // A read runs or waits. planRead gives every read's plan, the one that
  // waits following.
  bool Busy() const { return running_ || pending_.has_value(); }

 signals:
  void planRead(std::shared_ptr<const PlanData> plan);

 private:
  struct Job {
    std::string text;
    std::optional<PointKind> wanted;
    std::shared_ptr<const CodeTable> table;
  };
  void Start(Job job);
  void Finished(std::shared_ptr<const PlanData> plan);

  std::thread worker_;
  bool running_ = false;
  std::optional<Job> pending_;
};

}  // namespace pqv
