// A download of the same megabytes from pqv120-sim (unpaced, on a
// pseudo-terminal) through pqv120-cli and through the desktop program's
// window (headless: the real view, receive thread and text window), one after
// the other, with both times and their ratio. The window should keep up with
// the line: within 3 times the command-line tool's time (the exit status
// says; not in a small run, which downloads 0.1 MB and only checks the bytes).
//
// Usage: window_download_bench [MEGABYTES ...]   (default: 1 5)
#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kinds/command_ids.h"
#include "app/dialogs.h"
#include "app/main_frame.h"
#include "app/pqv120_app.h"
#include "app/pqv120_view.h"
#include "bench_size.h"
#include "core/testing/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kPrompt[] = "请先在微机上回车,然后在全站仪上回车!";

// OK to every box, as a surveyor at the keyboard would; remembers the texts.
class AnsweringDialogs : public pqv::Dialogs {
 public:
  std::vector<std::string> texts;

  pqv::MessageAnswer ShowMessage(QWidget*, const pqv::MessageBoxRequest& request) override {
    texts.push_back(request.text.toStdString());
    return request.buttons == pqv::MessageButtons::kOk ? pqv::MessageAnswer::kOk : pqv::MessageAnswer::kYes;
  }
  QString ChooseFileToOpen(QWidget*, const QString&, const QString&) override { return {}; }
  QString ChooseFileToSave(QWidget*, const QString&, const QString&, QString*) override {
    return {};
  }
  bool ChoosePrinter(QWidget*, QPrinter&) override { return false; }
  bool SetUpPrinter(QWidget*, QPrinter&) override { return false; }
  void PreviewPrint(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
  bool RunCommSettings(QWidget*, pqv::CommSettings*) override { return false; }
  bool RunPortMapping(QWidget*) override { return false; }
  bool RunLineCheck(QWidget*, const pqv::CommSettings&, pqv::CommSettings*) override { return false; }
};

// TQX200/250 records of the usual lengths, CR LF each, to about bytes.
std::string DownloadText(std::size_t bytes) {
  std::string text;
  for (unsigned n = 1; text.size() < bytes; ++n) {
    std::string name = "P" + std::to_string(n);
    text += "08TP" + std::string(12 - name.size() % 12, ' ') + name + "   " +
            std::to_string(3000000 + n * 7) + ".123  " + std::to_string(500000 + n * 3) + ".456  " +
            std::to_string(100 + n % 50) + ".789" + std::string(n % 23, ' ') + "\r\n";
  }
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The simulated instrument, ready to send file on the link once opened.
struct Instrument {
  explicit Instrument(const std::string& file, const std::string& link)
      : sim(PQV120_SIM, {"download", "--mode", "2", "--link", link, file}) {
    ready = sim.Started() && !sim.ReadLine(10s).empty();
  }
  pqv::test::ChildProcess sim;
  bool ready = false;
};

// Seconds that pqv120-cli takes to download; negative when it fails.
double CliDownload(const std::string& dir, const std::string& file, const std::string& expected) {
  const std::string link = dir + "/com-cli";
  Instrument instrument(file, link);
  if (!instrument.ready) return -1;
  const Clock::time_point start = Clock::now();
  pqv::test::ChildProcess cli(PQV120_CLI,
                              {"download", "--mode", "2", "--yes", "--port", "COM1", "--timeout", "10", "-o",
                               dir + "/received-cli.txt"},
                              {"PQV120_COM1=" + link, "XDG_CONFIG_HOME=" + dir, "XDG_DATA_HOME=" + dir + "/data"});
  const int status = cli.Finish(30min);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  instrument.sim.Finish(10s);
  if (status != 0) {
    std::fprintf(stderr, "pqv120-cli download ended with %d: %s\n", status, cli.Err().c_str());
    return -1;
  }
  if (ReadFile(dir + "/received-cli.txt") != expected) {
    std::fprintf(stderr, "pqv120-cli download: the file differs from what was sent\n");
    return -1;
  }
  return seconds;
}

// Seconds that the desktop window takes to download; negative when it fails.
double WindowDownload(const std::string& dir, const std::string& file, const std::string& expected) {
  const std::string link = dir + "/com-window";
  Instrument instrument(file, link);
  if (!instrument.ready) return -1;
  qputenv("PQV120_COM1", QByteArray::fromStdString(link));

  AnsweringDialogs dialogs;
  pqv::CPQV120App app(dialogs);
  if (!app.InitInstance({})) return -1;
  pqv::CPQV120View& view = app.MainFrame()->View();
  pqv::CommSettings settings;  // COM1, protocol None
  view.SetSettings(settings);

  QEventLoop loop;
  QObject::connect(&view, &pqv::CPQV120View::transfersChanged, &loop, [&] {
    if (view.RunningTransfers() == 0) loop.quit();
  });
  QTimer::singleShot(30min, &loop, &QEventLoop::quit);
  const Clock::time_point start = Clock::now();
  app.MainFrame()->SendCommand(pqv::cmd::kDownloadTqx250);
  loop.exec();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  instrument.sim.Finish(10s);

  if (view.RunningTransfers() != 0) {
    std::fprintf(stderr, "window download: still running after 30 minutes\n");
    view.StopTransfers();
    return -1;
  }
  if (dialogs.texts != std::vector<std::string>{kPrompt}) {
    std::fprintf(stderr, "window download: unexpected messages (%zu)\n", dialogs.texts.size());
    return -1;
  }
  if (view.Window().Text() != expected) {
    std::fprintf(stderr, "window download: the window differs from what was sent\n");
    return -1;
  }
  if (view.isReadOnly()) {
    std::fprintf(stderr, "window download: the window stayed read-only\n");
    return -1;
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  const std::string dir = scratch.path().toStdString();
  // The program's settings stay in the scratch folder, never the user's.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath("settings"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath("settings"));
  // The window and the tool keep their downloads in a scratch archive, as every user's are kept.
  setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);

  std::vector<double> megabytes;
  for (int i = 1; i < argc; ++i) megabytes.push_back(std::atof(argv[i]));
  if (megabytes.empty()) megabytes = pqv::bench::SmallRun() ? std::vector<double>{0.1} : std::vector<double>{1, 5};

  bool within = true;
  std::printf("%10s %12s %12s %8s\n", "bytes", "cli s", "window s", "ratio");
  for (double mb : megabytes) {
    const std::string text = DownloadText(static_cast<std::size_t>(mb * 1024 * 1024));
    const std::string file = dir + "/download.txt";
    if (!WriteFile(file, text)) return 1;
    const double cli = CliDownload(dir, file, text);
    const double window = WindowDownload(dir, file, text);
    if (cli < 0 || window < 0) return 1;
    const double ratio = window / cli;
    within = within && ratio <= 3;
    std::printf("%10zu %12.3f %12.3f %8.2f\n", text.size(), cli, window, ratio);
    std::fflush(stdout);
  }
  std::printf(within ? "the window keeps within 3 times the CLI's time\n"
                     : "the window takes more than 3 times the CLI's time\n");
  return within || pqv::bench::SmallRun() ? 0 : 1;
}
