// The text window as the transfer threads change it: every change they make
// is marked as theirs while it is carried out, so that the view can tell a
// text the program replaced (by a download, or an upload's echo) from one
// the user edits.
#pragma once

#include <string>

#include "core/text_window.h"

namespace pqv {

class TransferTextWindow final : public TextWindow {
 public:
  // *changing is true while a change passes through to window.
  TransferTextWindow(TextWindow& window, bool& changing) : window_(window), changing_(changing) {}

  void Select(std::ptrdiff_t start, std::ptrdiff_t end) override { window_.Select(start, end); }
  void ShowCaret() override { window_.ShowCaret(); }
  void Clear() override { Changing([&] { window_.Clear(); }); }
  void ReplaceSelection(const std::string& text) override {
    Changing([&] { window_.ReplaceSelection(text); });
  }
  void SetReadOnly(bool on) override { window_.SetReadOnly(on); }
  void SetText(const std::string& text) override { Changing([&] { window_.SetText(text); }); }
  std::string Text() const override { return window_.Text(); }
  void AppendAtEnd(const std::string& text) override {
    Changing([&] { window_.AppendAtEnd(text); });
  }

 private:
  template <typename Change>
  void Changing(const Change& change) {
    changing_ = true;
    change();
    changing_ = false;
  }

  TextWindow& window_;
  bool& changing_;
};

}  // namespace pqv
