// The few words of Qt's standard dialogs that its Chinese translation leaves
// in English: the file dialog's types for folders, drives and shortcuts.
// Installed after Qt's own translation, it answers only for these and leaves
// everything else to it.
#pragma once

#include <QTranslator>

namespace pqv {

class QtMissingChineseTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source_text, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace pqv
