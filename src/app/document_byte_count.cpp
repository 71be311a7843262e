#include "app/document_byte_count.h"

#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>

#include "app/byte_text_edit.h"
#include "core/cp936_text.h"

namespace pqv {
namespace {

// A line's count, added to the total while the line has it. The document
// deletes it when the line goes or is counted afresh.
class LineBytes final : public QTextBlockUserData {
 public:
  LineBytes(std::shared_ptr<std::size_t> total, std::size_t bytes)
      : total_(std::move(total)), bytes_(bytes) {
    *total_ += bytes_;
  }
  ~LineBytes() override { *total_ -= bytes_; }

 private:
  std::shared_ptr<std::size_t> total_;  // outlives the counter when the document does
  std::size_t bytes_;
};

std::size_t BytesOf(const QString& text) {
  std::size_t bytes = 0;
  for (QChar c : text) bytes += Cp936Width(c.unicode());
  return bytes;
}

}  // namespace

DocumentByteCount::DocumentByteCount(QTextDocument& document)
    : QObject(&document), document_(document), line_bytes_(std::make_shared<std::size_t>(0)) {
  connect(&document_, &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { Recount(position, added); });
  Recount(0, document_.characterCount());
}

std::size_t DocumentByteCount::Bytes() const {
  const auto breaks = static_cast<std::size_t>(document_.blockCount() - 1);
  return *line_bytes_ + 2 * breaks;
}

void DocumentByteCount::Recount(int position, int added) {
  for (QTextBlock block = document_.findBlock(position);
       block.isValid() && block.position() <= position + added; block = block.next()) {
    block.setUserData(new LineBytes(line_bytes_, BytesOf(block.text())));
  }
}

}  // namespace pqv
