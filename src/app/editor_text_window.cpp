#include "app/editor_text_window.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/byte_text_edit.h"
#include "core/cp936_text.h"

namespace pqv {

QString EditorTextWindow::Shown() const {
  // Cursor positions count the characters of the raw text, in which every
  // line break is one U+2029.
  return edit_.document()->toRawText();
}

namespace {

// The character position at which a byte position falls.
int CharacterAt(const QString& shown, std::size_t byte_position) {
  std::size_t bytes = 0;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    bytes += Cp936Width(shown.at(i).unicode());
    if (bytes > byte_position) return static_cast<int>(i);
  }
  return static_cast<int>(shown.size());
}

// The bytes the characters before the position stand for.
std::size_t ByteOffset(const QString& shown, int character_position) {
  std::size_t bytes = 0;
  for (qsizetype i = 0; i < character_position && i < shown.size(); ++i) {
    bytes += Cp936Width(shown.at(i).unicode());
  }
  return bytes;
}

}  // namespace

bool EditorTextWindow::BeyondTheEnd(std::ptrdiff_t byte_position) const {
  // No character stands for more than two bytes: twice the characters (the
  // document counts one more than it holds) is beyond the end, which is known
  // without counting the bytes of the text.
  return byte_position >= 2 * static_cast<std::ptrdiff_t>(edit_.document()->characterCount());
}

void EditorTextWindow::Select(std::ptrdiff_t start, std::ptrdiff_t end) {
  QTextCursor cursor = edit_.textCursor();
  if (start < 0) {
    // No selection; the caret stays where the selection started.
    cursor.setPosition(cursor.selectionStart());
  } else if (BeyondTheEnd(start) && (end < 0 || BeyondTheEnd(end))) {
    cursor.movePosition(QTextCursor::End);
  } else {
    QString shown = Shown();
    int from = CharacterAt(shown, static_cast<std::size_t>(start));
    int to = end < 0 ? static_cast<int>(shown.size())
                     : CharacterAt(shown, static_cast<std::size_t>(end));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
  }
  edit_.setTextCursor(cursor);
}

void EditorTextWindow::ShowCaret() { edit_.ensureCursorVisible(); }

void EditorTextWindow::Clear() {
  if (edit_.isReadOnly()) return;
  QTextCursor cursor = edit_.textCursor();
  cursor.removeSelectedText();
  edit_.setTextCursor(cursor);
}

void EditorTextWindow::ReplaceSelection(const std::string& text) {
  // Not undoable: switching undo off for the insertion also empties the undo
  // history, as nothing before it can be undone safely either.
  QTextDocument* document = edit_.document();
  bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor cursor = edit_.textCursor();
  cursor.insertText(ToQString(Cp936ToDisplay(text)));
  edit_.setTextCursor(cursor);
  document->setUndoRedoEnabled(undo);
  edit_.ProgramPutText();
}

void EditorTextWindow::SetReadOnly(bool on) { edit_.setReadOnly(on); }

void EditorTextWindow::SetText(const std::string& text) {
  edit_.setPlainText(ToQString(Cp936ToDisplay(text)));
  edit_.ProgramReplacedText();
}

std::string EditorTextWindow::Text() const { return DisplayToCp936(ToU16View(Shown())); }

std::size_t EditorTextWindow::SelectionStart() const {
  return ByteOffset(Shown(), edit_.textCursor().selectionStart());
}

std::size_t EditorTextWindow::SelectionEnd() const {
  return ByteOffset(Shown(), edit_.textCursor().selectionEnd());
}

}  // namespace pqv
