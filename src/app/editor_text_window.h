// The text operations on the desktop window, in byte positions, for the
// user-interface thread. A byte position inside a character that stands for
// two bytes (a Chinese character, or CR LF) means the start of that character.
// What they put there is the program's: the user may correct it however long
// it is (see ByteTextEdit).
#pragma once

#include <QString>

#include "core/text_window.h"

namespace pqv {

class ByteTextEdit;

class EditorTextWindow final : public TextWindow {
 public:
  explicit EditorTextWindow(ByteTextEdit& edit) : edit_(edit) {}

  void Select(std::ptrdiff_t start, std::ptrdiff_t end) override;
  void ShowCaret() override;
  void Clear() override;
  void ReplaceSelection(const std::string& text) override;
  void SetReadOnly(bool on) override;
  void SetText(const std::string& text) override;
  std::string Text() const override;

  // The selection as byte positions, start before end.
  std::size_t SelectionStart() const;
  std::size_t SelectionEnd() const;

 private:
  QString Shown() const;
  // Whether a byte position lies at or beyond the end of the text.
  bool BeyondTheEnd(std::ptrdiff_t byte_position) const;

  ByteTextEdit& edit_;
};

}  // namespace pqv
