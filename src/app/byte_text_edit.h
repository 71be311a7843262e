// The text window's widget: plain text, never wrapped, in a fixed-pitch font,
// showing code page 936 bytes as cp936_text.h maps them. Whatever the user
// types, pastes or drops is made storable first (see MakeStorable), so every
// character in the widget stands for bytes of its own.
//
// What the user types, pastes or drops never takes the text beyond the
// window's 1,048,575 bytes, or beyond the size the program last left it at
// when that is larger: a text the program put there (opened, downloaded,
// converted, imported) can always be corrected, as long as it does not grow.
// What does not fit is refused whole, with a beep, and refused() says why.
// The program's own insertions are not limited: they never lose a byte.
//
// It binds no key of its own beyond typing, moving and selecting with the
// keyboard and deleting: undo, cut, copy, paste and every other key with Ctrl
// or Alt belong to the frame's accelerators, which send commands. Its menu of
// the right button offers the editing commands, 重做 and 全选 among them.
#pragma once

#include <QPlainTextEdit>

class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMimeData;

namespace pqv {

class DocumentByteCount;

class ByteTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ByteTextEdit(QWidget* parent = nullptr);

  // True for the keys the widget handles itself.
  static bool IsEditingKey(const QKeyEvent& event);

  // The bytes the text stands for, known without counting it.
  std::size_t Bytes() const;
  // The program has put text here: what the user does from now on may take
  // the text up to the larger of the limit and its size now.
  void ProgramPutText();
  // The same, for a text the program put in the place of the whole text.
  void ProgramReplacedText();
  // The most bytes the user may take the text to.
  std::size_t Allowance() const { return allowance_; }
  // The menu of the right button, in Chinese: 撤消, 重做, 剪切, 复制, 粘贴,
  // 删除 and 全选, each enabled where it can act.
  QMenu* CreateEditMenu(QWidget* parent);

 signals:
  // The text changed, by the user or by the program.
  void contentChanged();
  // A key, a paste or a drop was refused, and why.
  void refused(const QString& why);
  // The program replaced the whole text (opened, converted, imported).
  void textReplaced();

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void InsertTyped(const QString& text);
  // Whether inserted (already storable) may replace the selection; if not,
  // beeps and says why.
  bool RoomFor(std::u16string_view inserted);
  // A key that would type is refused while the text is read-only.
  void RefuseReadOnly();

  DocumentByteCount* bytes_;
  std::size_t allowance_;
};

// The window's fixed-pitch font, with a font for the control pictures behind it.
QFont TextWindowFont();

// QString and the UTF-16 strings of the core hold the same code units.
QString ToQString(std::u16string_view text);
std::u16string_view ToU16View(const QString& text);

}  // namespace pqv
