// An in-memory text window: what the command-line tool and the tests run the
// transfer engines against.
#pragma once

#include <mutex>

#include "core/text_window.h"

namespace pqv {

class ByteTextWindow : public TextWindow {
 public:
  ByteTextWindow() = default;
  explicit ByteTextWindow(std::string text) : text_(std::move(text)) {}

  void Select(std::ptrdiff_t start, std::ptrdiff_t end) override;
  void ShowCaret() override {}
  void Clear() override;
  void ReplaceSelection(const std::string& text) override;
  void SetReadOnly(bool on) override;
  void SetText(const std::string& text) override;
  std::string Text() const override;

  bool ReadOnly() const;
  std::size_t SelectionStart() const;
  std::size_t SelectionEnd() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::size_t sel_start_ = 0;
  std::size_t sel_end_ = 0;
  bool read_only_ = false;
};

}  // namespace pqv
