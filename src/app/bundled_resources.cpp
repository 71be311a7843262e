#include "app/bundled_resources.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringList>
#include <QTranslator>

// Compiled into this static library; nothing else refers to them, so they are
// registered here, outside any namespace.
static void RegisterBundledResources() { Q_INIT_RESOURCE(bundled); }

namespace pqv {

bool InstallQtChineseTranslation() {
  RegisterBundledResources();
  // Lives as long as the application, which keeps a pointer to it.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral(":/bundled/qtbase_zh_CN.qm"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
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
