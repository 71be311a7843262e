#include "app/bundled_resources.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "app/qt_missing_texts.h"

// Compiled into this static library; nothing else refers to them, so they are
// registered here, outside any namespace.
static void RegisterBundledResources() { Q_INIT_RESOURCE(bundled); }

namespace pqv {

bool InstallQtChineseTranslation() {
  RegisterBundledResources();
  // The program speaks Chinese whatever the machine's language: Qt's texts,
  // and the MIME database's names of file types in the file dialogs, follow
  // the default locale.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // Lives as long as the application, which keeps a pointer to it.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral(":/bundled/qtbase_zh_CN.qm"))) {
    delete translator;
    return false;
  }
  // Asked first (the last installed is), for what Qt's translation leaves in English.
  return QCoreApplication::installTranslator(translator) &&
         QCoreApplication::installTranslator(
             new QtMissingChineseTexts(QCoreApplication::instance()));
}

QString ControlPictureFontFamily() {
  static const QString family = [] {
    RegisterBundledResources();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/bundled/control_pictures.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

}  // namespace pqv
