/*
 * Keeps a plain text edit within a budget of bytes, counted as code page 936 would store them.
 * Typed characters, input method commits and pastes are made storable and measured by RoomFor()
 * before QPlainTextEdit or a cursor inserts them. The budget, allowance_, moves only when the
 * program reports its own insertion through ProgramPutText() or ProgramReplacedText(). Keys that
 * belong to the frame are turned away in both event() and keyPressEvent().
 */
#include "app/byte_text_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "app/bundled_resources.h"
#include "app/document_byte_count.h"
#include "app/document_file.h"
#include "app/shell_texts.h"
#include "core/cp936_text.h"

namespace pqv {
namespace {

constexpr auto kLimit = static_cast<std::size_t>(kMaxDocumentBytes);

// "1,048,575": byte counts in the status bar as a surveyor reads them.
QString Grouped(std::size_t bytes) {
  QString digits = QString::number(bytes);
  // Commas go in from the right, so an insertion does not shift the places still to come: 1048575
  // becomes 1048,575 and then 1,048,575. Three digits or fewer start at 0 or below and get none.
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
  return digits;
}

std::size_t BytesOf(std::u16string_view text) {
  std::size_t bytes = 0;
  for (char16_t c : text) bytes += Cp936Width(c);
  return bytes;
}

bool IsMovingKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

QFont TextWindowFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The system's fixed-pitch font seldom has the control pictures; the
  // bundled one lends them, and Chinese comes from the system's fallback.
  // The family the system's font stands for comes first by its real name: an
  // alias such as "Monospace" would not be found before the bundled font.
  const QString pictures = ControlPictureFontFamily();
  if (!pictures.isEmpty()) font.setFamilies({QFontInfo(font).family(), pictures});
  return font;
}

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The view borrows the string's buffer, so the QString must outlive it. A temporary will do only
// within the same full expression, as in RoomFor().
std::u16string_view ToU16View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

ByteTextEdit::ByteTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), bytes_(new DocumentByteCount(*document())), allowance_(kLimit) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setFont(TextWindowFont());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int, int removed, int added) {
            if (removed != 0 || added != 0) emit contentChanged();
          });
}

bool ByteTextEdit::IsEditingKey(const QKeyEvent& event) {
  Qt::KeyboardModifiers modifiers =
      event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  int key = event.key();
  bool shift = modifiers & Qt::ShiftModifier;
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return false;
  if (modifiers & Qt::ControlModifier) {
    // Word-wise moving, selecting and deleting.
    return IsMovingKey(key) || key == Qt::Key_Backspace || key == Qt::Key_Delete;
  }
  // Shift+Delete cuts and Shift+Insert pastes: accelerators.
  if (shift && (key == Qt::Key_Delete || key == Qt::Key_Insert)) return false;
  return true;
}

// What is enabled is settled here, once, so a menu has to be built afresh each time it is shown.
QMenu* ByteTextEdit::CreateEditMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const bool writable = !isReadOnly();
  const bool selected = textCursor().hasSelection();
  auto add = [&](const char* text, bool enabled, auto run) {
    QAction* action = menu->addAction(QString::fromUtf8(text), this, run);
    action->setEnabled(enabled);
  };
  add("撤消(&U)", writable && document()->isUndoAvailable(), [this] { undo(); });
  add("重做(&R)", writable && document()->isRedoAvailable(), [this] { redo(); });
  menu->addSeparator();
  add("剪切(&T)", writable && selected, [this] { cut(); });
  add("复制(&C)", selected, [this] { copy(); });
  add("粘贴(&P)", writable && canPaste(), [this] { paste(); });
  add("删除(&D)", writable && selected, [this] { textCursor().removeSelectedText(); });
  menu->addSeparator();
  add("全选(&A)", !document()->isEmpty(), [this] { selectAll(); });
  return menu;
}

void ByteTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateEditMenu(this);
  // popup() returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

bool ByteTextEdit::event(QEvent* event) {
  // Qt asks with ShortcutOverride before it tries the shortcuts, and an accepted event turns the
  // key into ordinary typing. QPlainTextEdit would claim keys such as Ctrl+C, so they must not
  // reach it here.
  if (event->type() == QEvent::ShortcutOverride &&
      !IsEditingKey(*static_cast<QKeyEvent*>(event))) {
    event->ignore();  // leave the key to the frame's shortcuts
    return true;
  }
  return QPlainTextEdit::event(event);
}

void ByteTextEdit::keyPressEvent(QKeyEvent* event) {
  // A frame key that no shortcut took still arrives as a key press. Passing it on would wake
  // QPlainTextEdit's own bindings, such as redo on Ctrl+Shift+Z.
  if (!IsEditingKey(*event)) {
    event->ignore();
    return;
  }
  int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Shift+Enter would make a soft line break; every Enter is CR LF here.
    if (isReadOnly()) {
      RefuseReadOnly();
      event->accept();
      return;
    }
    if (!RoomFor(u"\n")) {
      event->accept();
      return;
    }
    QKeyEvent plain(event->type(), key, event->modifiers() & ~Qt::ShiftModifier, event->text());
    QPlainTextEdit::keyPressEvent(&plain);
    // Qt looks at the original event, not the copy, to decide whether the key goes on to the
    // parent.
    event->setAccepted(plain.isAccepted());
    return;
  }
  const QString typed = event->text();
  if (typed.isEmpty() || !typed.at(0).isPrint()) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  // Accepted before the checks, so that a refused key does not travel on to the parent widget.
  event->accept();
  if (isReadOnly()) {
    RefuseReadOnly();
    return;
  }
  const std::u16string storable = MakeStorable(ToU16View(typed));
  if (!RoomFor(storable)) return;
  // QPlainTextEdit would insert the event's own text, so a text that MakeStorable() changed goes
  // in through InsertTyped() instead.
  if (storable != ToU16View(typed)) {
    InsertTyped(typed);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ByteTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString& commit = event->commitString();
  std::u16string storable = MakeStorable(ToU16View(commit));
  // An event that only updates the composition commits nothing and needs no room.
  if (!commit.isEmpty() && !RoomFor(storable)) {
    QInputMethodEvent cancelled;  // ends the composition without taking its text
    QPlainTextEdit::inputMethodEvent(&cancelled);
    return;
  }
  if (storable == ToU16View(commit)) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The commit string is exchanged for its storable form; the composition and the range to replace
  // are carried over unchanged.
  QInputMethodEvent made(event->preeditString(), event->attributes());
  made.setCommitString(ToQString(storable), event->replacementStart(),
                       event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&made);
}

bool ByteTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

void ByteTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  if (isReadOnly()) {
    RefuseReadOnly();
    return;
  }
  InsertTyped(source->text());
}

// A cursor inserts even into a read-only widget, so callers must check isReadOnly() first.
void ByteTextEdit::InsertTyped(const QString& text) {
  std::u16string storable = MakeStorable(ToU16View(text));
  if (!RoomFor(storable)) return;
  QTextCursor cursor = textCursor();
  cursor.insertText(ToQString(storable));
  // textCursor() gave a copy; without this the widget's own cursor would not take over its
  // position.
  setTextCursor(cursor);
  ensureCursorVisible();
}

std::size_t ByteTextEdit::Bytes() const { return bytes_->Bytes(); }

// Call this after the text is in place, since it reads the size of that moment. A text of
// 1,148,600 bytes sets the allowance to just that; an empty one brings it back to kLimit.
// Deletions by the user leave it alone, so the freed bytes can be typed again.
void ByteTextEdit::ProgramPutText() { allowance_ = std::max(kLimit, Bytes()); }

void ByteTextEdit::ProgramReplacedText() {
  // The allowance is set before the signal, so its receivers already see the new one.
  ProgramPutText();
  emit textReplaced();
}

bool ByteTextEdit::RoomFor(std::u16string_view inserted) {
  const std::size_t adding = BytesOf(inserted);
  const std::size_t now = Bytes();
  const std::size_t replaced = BytesOf(ToU16View(textCursor().selectedText()));
  // The selection's bytes count as free. In a full text of 1,048,575 bytes, a two-byte character
  // over two selected letters fits, while one more letter without a selection makes 1,048,576 and
  // is refused.
  if (now - replaced + adding <= allowance_) return true;
  QApplication::beep();
  const QString size = allowance_ > kLimit ? QString::fromUtf8(text::kTypingAtProgramSize)
                                           : QString::fromUtf8(text::kTypingAtLimit);
  // The message texts receive the allowance, the present size and the size of the insertion, in
  // that order.
  emit refused(size.arg(Grouped(allowance_), Grouped(now), Grouped(adding)));
  return false;
}

void ByteTextEdit::RefuseReadOnly() {
  QApplication::beep();
  emit refused(QString::fromUtf8(text::kTypingReadOnly));
}

}  // namespace pqv
