// 通讯 › 线路检测: opens the port with the current settings and shows what
// arrives, in hex and as text, with the errors the driver counts and which
// setting is likely wrong (serial/line_check.h), until stopped. It changes
// no setting: 应用 hands the suggestion back, for the 通讯参数 dialog to show
// the user, who confirms it there.
#pragma once

#include <QDialog>
#include <memory>
#include <thread>

#include "core/cancel_token.h"
#include "core/comm_settings.h"
#include "serial/comm_port_setup.h"
#include "serial/line_check.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pqv {

inline constexpr const char* kLineCheckMenuText = "线路检测(&L)...";
inline constexpr const char* kLineCheckPrompt =
    "按当前通讯参数接收数据, 并指出可能不对的设置\n线路检测";

class LineCheckDialog : public QDialog {
  Q_OBJECT

 public:
  LineCheckDialog(const CommSettings& settings, CommPortOpener open_port, QWidget* parent = nullptr);
  ~LineCheckDialog() override;

  // Opens the port and receives until Stop (the dialog starts it when shown).
  void Start();
  void Stop();

  // After 应用: the settings with the suggestion taken in.
  const CommSettings& Suggested() const { return suggested_; }

  // The parts, for tests.
  QPlainTextEdit* Dump() const { return dump_; }
  QLabel* Counts() const { return counts_; }
  QLabel* Verdict() const { return verdict_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* StartStopButton() const { return start_stop_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // On the dialog's thread: what the receiving thread found.
  void Took(const QByteArray& bytes, const LineErrorCounts& errors, bool counted);
  void Ended(const QString& failure);
  // The bytes pending as lines of the dump: the full ones, or all.
  void ShowDump(bool all);
  void ShowVerdict();

  CommSettings settings_;
  CommSettings suggested_;
  CommPortOpener open_port_;
  std::unique_ptr<CancelToken> cancel_;  // a new one for each start
  std::thread reader_;
  bool running_ = false;

  LineTally tally_;
  LineErrorCounts errors_;
  bool counted_ = false;
  std::string pending_;  // bytes not yet a full line of the dump
  std::uint64_t offset_ = 0;
  LineVerdict verdict_value_;

  QPlainTextEdit* dump_ = nullptr;
  QLabel* counts_ = nullptr;
  QLabel* verdict_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* start_stop_ = nullptr;
};

// Runs the line check over owner with the settings; true with the settings to
// confirm in *suggested when the user took a suggestion with 应用.
bool RunLineCheckDialog(QWidget* owner, const CommSettings& settings, CommSettings* suggested);

}  // namespace pqv
