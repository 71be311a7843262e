// The bytes a text document stands for, kept up to date as it changes, so
// that asking costs nothing however long the text is. Each line keeps the
// count of its own bytes; a change recounts only the lines it touched, and a
// line that goes away takes its count with it.
#pragma once

#include <QObject>
#include <cstddef>
#include <memory>

class QTextDocument;

namespace pqv {

class DocumentByteCount : public QObject {
  Q_OBJECT

 public:
  explicit DocumentByteCount(QTextDocument& document);

  // The bytes of the whole text: every line's, and CR LF between lines.
  std::size_t Bytes() const;

 private:
  void Recount(int position, int added);

  QTextDocument& document_;
  std::shared_ptr<std::size_t> line_bytes_;  // the sum of the lines' own counts
};

}  // namespace pqv
