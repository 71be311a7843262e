/*
 * Keeps a byte string and a selection in it, with every method taking the same mutex so that
 * threads see text and offsets change together. The offsets always satisfy start <= end <= text
 * size; erase and replace rely on this, as a start past the end would throw.
 */
#include "core/byte_text_window.h"

#include <algorithm>

namespace pqv {

void ByteTextWindow::Select(std::ptrdiff_t start, std::ptrdiff_t end) {
  std::lock_guard lock(mutex_);
  auto clamp = [this](std::ptrdiff_t pos) {
    // With 5 bytes of text, an end of -1 or 99 becomes 5.
    return pos < 0 ? text_.size() : std::min(static_cast<std::size_t>(pos), text_.size());
  };
  // As the edit control does: start 0, end -1 selects all; a negative start
  // removes the selection, leaving the caret where the selection started.
  if (start < 0) {
    sel_end_ = sel_start_;
    return;
  }
  sel_start_ = clamp(start);
  sel_end_ = clamp(end);
  // Select(4, 1) becomes 1 to 4; unswapped, the unsigned length end - start would wrap around.
  if (sel_start_ > sel_end_) std::swap(sel_start_, sel_end_);
}

void ByteTextWindow::Clear() {
  std::lock_guard lock(mutex_);
  // The flag holds back Clear alone; ReplaceSelection and SetText write regardless of it.
  if (read_only_) return;
  text_.erase(sel_start_, sel_end_ - sel_start_);
  sel_end_ = sel_start_;
}

void ByteTextWindow::ReplaceSelection(const std::string& text) {
  std::lock_guard lock(mutex_);
  text_.replace(sel_start_, sel_end_ - sel_start_, text);
  // Leaves the caret behind the inserted text, so repeated calls append one after the other.
  sel_start_ += text.size();
  sel_end_ = sel_start_;
}

void ByteTextWindow::SetReadOnly(bool on) {
  std::lock_guard lock(mutex_);
  read_only_ = on;
}

void ByteTextWindow::SetText(const std::string& text) {
  std::lock_guard lock(mutex_);
  text_ = text;
  // The old offsets could lie beyond the new text.
  sel_start_ = sel_end_ = 0;
}

std::string ByteTextWindow::Text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

bool ByteTextWindow::ReadOnly() const {
  std::lock_guard lock(mutex_);
  return read_only_;
}

std::size_t ByteTextWindow::SelectionStart() const {
  std::lock_guard lock(mutex_);
  return sel_start_;
}

std::size_t ByteTextWindow::SelectionEnd() const {
  std::lock_guard lock(mutex_);
  return sel_end_;
}

}  // namespace pqv
