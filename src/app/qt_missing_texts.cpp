/*
 * Compares a context and source text with a small fixed table, both by exact content, and returns
 * the Chinese words for the pair that matches.
 */
#include "app/qt_missing_texts.h"

#include <cstring>

namespace pqv {
namespace {

struct Text {
  const char* context;
  const char* source;
  const char* chinese;
};

// As the Chinese editions of the desktops call them.
constexpr Text kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "File Folder", "文件夹"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
    {"QAbstractFileIconProvider", "Alias", "替身"},
    {"QAbstractFileIconProvider", "Unknown", "未知"},
};

}  // namespace

QString QtMissingChineseTexts::translate(const char* context, const char* source_text,
                                         const char*, int) const {
  if (context == nullptr || source_text == nullptr) return {};
  for (const Text& text : kTexts) {
    if (std::strcmp(context, text.context) == 0 && std::strcmp(source_text, text.source) == 0) {
      return QString::fromUtf8(text.chinese);
    }
  }
  // A null string tells Qt that this translator has no entry, so the search goes on to the
  // translators installed before it.
  return {};
}

}  // namespace pqv
