/*
 * Receives from a serial port on a thread of its own and shows the bytes, the driver's error
 * counts and a verdict on the line settings. The thread touches no widget: it posts each read to
 * the dialog's thread as a queued call of Took, and its end as Ended. Took adds to the tally and
 * the dump and has the verdict judged anew. Start and Stop run on the dialog's thread, and Stop
 * joins the reader, so at most one reader exists at a time.
 */
#include "app/line_check_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/byte_text_window.h"
#include "core/transfer_host.h"
#include "serial/com_port_names.h"

namespace pqv {
namespace {

// The host of the receiving thread: the port set-up's message, kept for the
// dialog to show in place of a box of its own.
class CheckHost : public TransferHost {
 public:
  explicit CheckHost(const CommSettings& settings) : settings_(settings) {}
  TextWindow& Window() override { return window_; }
  void ShowNotice(const std::string& text) override { notice += text; }
  void ShowNoticeWithDetail(const std::string& text, const std::string& detail) override {
    notice += text + (detail.empty() ? "" : "\n" + detail);
  }
  CommSettings Settings() const override { return settings_; }
  std::string notice;

 private:
  CommSettings settings_;
  ByteTextWindow window_;
};

// Without counts from the driver the errors are left out altogether, because zeros would read as a
// line without errors.
QString CountsText(std::uint64_t bytes, const LineErrorCounts& errors, bool counted) {
  QString text = QString("收到 %1 字节").arg(bytes);
  if (!counted) return text + ", 该端口的驱动不统计错误";
  return text + QString(", 帧错误 %1, 校验错误 %2, 溢出 %3, 中断 %4")
                    .arg(errors.framing)
                    .arg(errors.parity)
                    .arg(errors.overrun)
                    .arg(errors.breaks);
}

}  // namespace

LineCheckDialog::LineCheckDialog(const CommSettings& settings, CommPortOpener open_port, QWidget* parent)
    : QDialog(parent), settings_(settings), suggested_(settings), open_port_(std::move(open_port)) {
  setWindowTitle("线路检测");
  auto* layout = new QVBoxLayout(this);
  const LineSettings line = LineSettingsFor(settings_);
  layout->addWidget(new QLabel(QString::fromStdString(ComPortName(settings_.port)) + ": " +
                                   QString::fromStdString(LineSettingsText(line)) + "\n请让仪器发送数据。",
                               this));
  dump_ = new QPlainTextEdit(this);
  dump_->setReadOnly(true);
  dump_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  dump_->setMinimumSize(620, 240);
  layout->addWidget(dump_);
  counts_ = new QLabel(CountsText(0, {}, false), this);
  verdict_ = new QLabel(this);
  verdict_->setWordWrap(true);
  layout->addWidget(counts_);
  layout->addWidget(verdict_);

  auto* buttons = new QDialogButtonBox(this);
  start_stop_ = buttons->addButton("停止", QDialogButtonBox::ActionRole);
  apply_ = buttons->addButton("应用", QDialogButtonBox::AcceptRole);
  apply_->setEnabled(false);
  apply_->setToolTip("把建议的设置带到“通讯参数”中, 由您确认");
  buttons->addButton("关闭", QDialogButtonBox::RejectRole);
  connect(start_stop_, &QPushButton::clicked, this, [this] { running_ ? Stop() : Start(); });
  // suggested_ equals the given settings until this point. The reader is stopped first, so the
  // port is no longer being read when the dialog closes.
  connect(apply_, &QPushButton::clicked, this, [this] {
    Stop();
    suggested_ = WithLineSettings(settings_, verdict_value_.suggestion);
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    Stop();
    reject();
  });
  layout->addWidget(buttons);
}

// A std::thread destroyed while still joinable ends the program, so the reader is joined here
// however the dialog goes away.
LineCheckDialog::~LineCheckDialog() { Stop(); }

void LineCheckDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A reader that has ended stays joinable until Stop, so showing the dialog again does not retry
  // a port that failed to open, nor restart once bytes have come in.
  if (!running_ && !reader_.joinable() && tally_.bytes == 0) Start();
}

void LineCheckDialog::Start() {
  // The old reader holds a reference to the token in cancel_ and must be joined before that token
  // is replaced; assigning to a joinable reader_ would also end the program.
  Stop();
  cancel_ = std::make_unique<CancelToken>();
  running_ = true;
  start_stop_->setText("停止");
  verdict_->clear();
  // Short reads, so that the dump follows what arrives.
  CommSettings settings = settings_;
  settings.timeout = 1;
  reader_ = std::thread([this, settings, &cancel = *cancel_] {
    CheckHost host(settings);
    std::unique_ptr<CommPort> port = open_port_(host, cancel);
    if (!port) {
      QMetaObject::invokeMethod(this, [this, notice = host.notice] { Ended(QString::fromStdString(notice)); },
                                Qt::QueuedConnection);
      return;
    }
    // The token is looked at between reads, so Stop waits for the read in progress. Cancelling and
    // a failed read both leave the loop and post Ended without a notice.
    while (!cancel.Cancelled()) {
      char buffer[256];
      std::size_t got = 0;
      if (!port->Read(buffer, sizeof buffer, &got)) break;
      LineErrorCounts errors;
      const bool counted = port->LineErrors(&errors);
      // The bytes are copied, since buffer is reused by the next read. A read that got nothing is
      // posted as well: Took then writes out the unfinished dump line.
      QMetaObject::invokeMethod(
          this, [this, bytes = QByteArray(buffer, static_cast<int>(got)), errors, counted] { Took(bytes, errors, counted); },
          Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(this, [this] { Ended({}); }, Qt::QueuedConnection);
  });
}

// May be called repeatedly, also before any start. The token is cancelled before the join, or the
// join would wait on a loop that has no reason to end. Calls already queued still arrive
// afterwards, which brings the last bytes into the dump.
void LineCheckDialog::Stop() {
  if (cancel_) cancel_->Cancel();
  if (reader_.joinable()) reader_.join();
  running_ = false;
  if (start_stop_) start_stop_->setText("开始");
}

void LineCheckDialog::Took(const QByteArray& bytes, const LineErrorCounts& errors, bool counted) {
  const std::string_view received(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  tally_.Add(received);
  errors_ = errors;
  counted_ = counted;
  pending_.append(received);
  // A line of the dump once full, or once the line falls quiet.
  ShowDump(received.empty());
  counts_->setText(CountsText(tally_.bytes, errors_, counted_));
  if (tally_.bytes > 0 || errors_.Total() > 0) ShowVerdict();
}

// With lines of 16 bytes, 40 pending bytes give lines at offsets 0 and 16 and leave 8 waiting;
// with all set, those 8 follow at offset 32.
void LineCheckDialog::ShowDump(bool all) {
  while (pending_.size() >= kDumpLineBytes || (all && !pending_.empty())) {
    const std::string piece = pending_.substr(0, kDumpLineBytes);
    dump_->appendPlainText(QString::fromStdString(DumpLine(piece, offset_)));
    offset_ += piece.size();
    pending_.erase(0, piece.size());
  }
}

void LineCheckDialog::Ended(const QString& failure) {
  ShowDump(true);
  if (!failure.isEmpty()) verdict_->setText(failure);
  else ShowVerdict();
  running_ = false;
  start_stop_->setText("开始");
}

// Judges everything tallied so far, so the verdict can change as bytes arrive and the button can
// turn gray again.
void LineCheckDialog::ShowVerdict() {
  verdict_value_ = JudgeLine(tally_, errors_, LineSettingsFor(settings_));
  verdict_->setText(QString::fromStdString(VerdictText(verdict_value_)));
  apply_->setEnabled(verdict_value_.suspect == LineSuspect::kBaudRate ||
                     verdict_value_.suspect == LineSuspect::kParity ||
                     verdict_value_.suspect == LineSuspect::kDataBits);
}

bool RunLineCheckDialog(QWidget* owner, const CommSettings& settings, CommSettings* suggested) {
  LineCheckDialog dialog(settings, [](TransferHost& host, CancelToken& cancel) -> std::unique_ptr<CommPort> {
    return OpenCommPort(host, cancel);
  }, owner);
  // Unless the user applied a suggestion, *suggested is left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  *suggested = dialog.Suggested();
  return true;
}

}  // namespace pqv
