// Downloads through the desktop window, whose lines gather on the receive
// thread until the window takes them in one insertion: whatever the pieces
// the instrument's bytes come in, the window ends up holding exactly what the
// receiver adds line by line, shown the same, with the caret at its end.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <thread>
#include <vector>

#include "app/byte_text_edit.h"
#include "kinds/command_ids.h"
#include "app/editor_text_window.h"
#include "app/testing/instrument_fixture.h"
#include "core/cp936_text.h"

namespace pqv::test {
namespace {

using namespace std::chrono_literals;

constexpr char kPrompt[] = "请先在微机上回车,然后在全站仪上回车!";

struct Case {
  const char* name;
  int command;
  std::vector<std::string> pieces;  // written one after the other, each read before the next
  std::string window;               // what the window holds at the end
  const char* closing_message;      // after the prompt, or nullptr
};

// n lines of the TQX100's STX, 128 bytes, CR LF, as sent, and as the window
// holds them: each line after the first begins with the receiver's own LF.
std::pair<std::string, std::string> Tqx100Lines(int n) {
  std::string sent, shown;
  for (int i = 0; i < n; ++i) {
    std::string line = "\x02_+" + std::to_string(i) + "_ x1.000_ y2.000";
    line.resize(129, ' ');
    line += "\r\n";
    sent += line;
    shown += (i == 0 ? "" : "\n") + line;
  }
  return {sent, shown};
}

// The receiver's additions to the window that holds text at the end: each
// line up to its LF, and in mode 1 each line after the first with the LF it
// begins with; a line cut short last.
std::vector<std::string> LinesAdded(const std::string& text, bool mode1) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lf = text.find('\n', start + (mode1 && start > 0 ? 1 : 0));
    const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<Case> Cases() {
  // The download reads a byte at a time, which under wine takes some 0.4 ms
  // each: there the large cases are a fortieth of their size.
  const std::size_t scale = RunningUnderWine() ? 40 : 1;
  std::vector<Case> cases;
  {
    // Short lines with double-byte characters and control bytes, faster than
    // the window takes them one by one.
    std::string text;
    for (std::size_t i = 0; i < 20000 / scale; ++i) {
      text += std::to_string(i) + (i % 7 ? "\xd6\xd0" : "\x02\n\x04") + "\r\n";
    }
    const std::size_t half = text.size() / 2 + 1;
    cases.push_back({"many short lines", cmd::kDownloadTqx250,
                     {text.substr(0, half), text.substr(half) + "\x03"}, text, nullptr});
  }
  {
    std::string long_line;
    for (int i = 0; long_line.size() < 300000 / scale; ++i) long_line += i % 3 ? "\xce\xc4 ab" : "\x81\r";
    const std::string text = "first\r\n" + long_line + "\r\nlast\r\n";
    const std::size_t inside_a_pair = text.find("\xce\xc4", 200000 / scale) + 1;
    cases.push_back({"a long line", cmd::kDownloadPqv900,
                     {text.substr(0, inside_a_pair), text.substr(inside_a_pair) + "\x04"}, text, nullptr});
  }
  cases.push_back({"an unfinished last line, the end byte",
                   cmd::kDownloadTqx250,
                   {"A\r\nB\r\nunfini", "shed\xd6", "\x03"},
                   "A\r\nB\r\nunfinished\xd6",
                   nullptr});
  cases.push_back({"an unfinished last line, the time-out",
                   cmd::kDownloadPqv900,
                   {"A\r\nB\r\n", "partial"},
                   "A\r\nB\r\npartial",
                   "通讯超时"});
  {
    auto [sent, shown] = Tqx100Lines(static_cast<int>(500 / scale));
    cases.push_back({"the TQX100's restart LFs", cmd::kDownloadTqx100, {sent + "\x04"}, shown, nullptr});
  }
  cases.push_back({"CR LF split across reads",
                   cmd::kDownloadTqx250,
                   {"A\r", "\nB\xd6", "\xd0\r", "\n\r", "\n", "C\r\n\x03"},
                   "A\r\nB\xd6\xd0\r\n\r\nC\r\n",
                   nullptr});
  return cases;
}

class WindowDownload : public InstrumentTest {
 protected:
  // Waits until the receive thread has taken this many bytes, without
  // running the event loop: the lines wait meanwhile, and the window takes
  // all of them in one insertion afterwards.
  bool WaitForBytesTakenAside(std::size_t bytes) {
    const std::string taken = ", " + std::to_string(bytes) + " 字节";
    // Generous: under wine on a busy machine a byte-by-byte read is slow.
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    for (;;) {
      std::optional<ProgressReport> report = View().TransferProgress();
      if (report && report->text.find(taken) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(1ms);
    }
  }
};

TEST_F(WindowDownload, HoldsExactlyWhatTheReceiverAddsWhateverPiecesTheBytesComeIn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Load("old text\r\n");
    dialogs_.messages.clear();
    std::string text_at_closing_message = "<none>";
    bool read_only_at_closing_message = false;
    dialogs_.on_message = [&](const MessageBoxRequest& box) {
      if (box.text == kPrompt) return;
      text_at_closing_message = Text();
      read_only_at_closing_message = View().isReadOnly();
    };
    Send(c.command);
    ASSERT_TRUE(WaitForMessage(kPrompt));

    // Written from a thread of its own: a large piece fills the line and
    // waits for the receive thread, which waits for nobody. Each piece is
    // taken whole before the window takes its lines and the next is written.
    std::size_t written = 0;
    for (const std::string& piece : c.pieces) {
      std::thread instrument([&] { Instrument().Write(piece); });
      const bool last = &piece == &c.pieces.back();
      written += piece.size() - (last && !c.closing_message ? 1 : 0);  // the end byte is not counted
      EXPECT_TRUE(WaitForBytesTakenAside(written));
      instrument.join();
      if (!last) {
        QCoreApplication::processEvents();  // the window takes the lines
        // and stays closed to the user meanwhile.
        EXPECT_TRUE(View().isReadOnly());
        QTest::keyClicks(&View(), "typed");
      }
    }
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(Text(), c.window);
    std::vector<std::string> expected_messages{kPrompt};
    if (c.closing_message) {
      expected_messages.push_back(c.closing_message);
      EXPECT_EQ(text_at_closing_message, c.window);  // every line shown before the message
      EXPECT_TRUE(read_only_at_closing_message);
    }
    EXPECT_EQ(dialogs_.Texts(), expected_messages);

    // The caret at the end, the view scrolled as after each line added on
    // its own, and the window writable again.
    const QTextCursor caret = View().textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_TRUE(caret.atEnd());
    ByteTextEdit line_by_line;
    line_by_line.resize(View().size());
    line_by_line.show();
    EditorTextWindow lines_window(line_by_line);
    for (const std::string& line : LinesAdded(c.window, c.command == cmd::kDownloadTqx100)) {
      lines_window.AppendAtEnd(line);
    }
    EXPECT_EQ(line_by_line.document()->toRawText(), View().document()->toRawText());
    EXPECT_EQ(View().verticalScrollBar()->value(), line_by_line.verticalScrollBar()->value());
    EXPECT_EQ(View().horizontalScrollBar()->value(), line_by_line.horizontalScrollBar()->value());
    EXPECT_EQ(View().cursorRect(), line_by_line.cursorRect());
    EXPECT_FALSE(View().isReadOnly());
    QTest::keyClicks(&View(), "typed");
    EXPECT_EQ(Text(), c.window + "typed");
    dialogs_.on_message = nullptr;
  }
}

}  // namespace
}  // namespace pqv::test
