// The text operations through which downloads, uploads and conversions work on
// the program's one text window. The text is bytes of code page 936 and every
// position counts bytes. The desktop window carries each call out on its own
// thread while the caller waits (text added at the end may gather first, see
// AppendAtEnd); ByteTextWindow is the plain in-memory form.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace pqv {

class TextWindow {
 public:
  virtual ~TextWindow() = default;

  // Selects from start to end; start 0 with end -1 selects all; a position
  // beyond the end of the text means the end.
  virtual void Select(std::ptrdiff_t start, std::ptrdiff_t end) = 0;
  // Scrolls the caret into view.
  virtual void ShowCaret() = 0;
  // Deletes the selection; does nothing while the window is read-only.
  virtual void Clear() = 0;
  // Replaces the selection by text (not undoable), also while read-only; the
  // caret then stands just behind the inserted text.
  virtual void ReplaceSelection(const std::string& text) = 0;
  // While on, the user cannot change the text; the program's own operations can.
  virtual void SetReadOnly(bool on) = 0;
  // Replaces the whole text.
  virtual void SetText(const std::string& text) = 0;
  // The whole text.
  virtual std::string Text() const = 0;

  // Adds text at the end, whatever the user did to the selection meanwhile:
  // selects the end, shows the caret there and replaces the empty selection.
  // A window may do the same in fewer steps, or hand several of these to its
  // thread at once, provided every call before a later operation has been
  // carried out when that operation runs.
  virtual void AppendAtEnd(const std::string& text) {
    constexpr std::ptrdiff_t kEnd = std::numeric_limits<std::ptrdiff_t>::max();
    Select(kEnd, kEnd);
    ShowCaret();
    ReplaceSelection(text);
  }
};

}  // namespace pqv
