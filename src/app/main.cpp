// The desktop program: 岚曜全站仪传输软件. The only argument it takes is the
// name of a file to open (besides Qt's own options such as -platform), or
// --version alone.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/about_dialog.h"
#include "app/bundled_resources.h"
#include "app/dialogs.h"
#include "app/display_check.h"
#include "app/pqv120_app.h"
#include "core/version.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    pqv::PrintVersion("pqv120");
    return 0;
  }
  if (!pqv::DisplayAvailable(argc, argv)) {
    std::fprintf(stderr,
                 "pqv120: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Run it without a display:   QT_QPA_PLATFORM=offscreen %s [file]\n"
                 "or use the command-line tool: pqv120-cli --help\n",
                 argv[0]);
    return 2;
  }
  QApplication application(argc, argv);
  pqv::InstallQtChineseTranslation();
  pqv::QtDialogs dialogs;
  pqv::CPQV120App app(dialogs);
  app.SetAboutBox(&pqv::RunAboutDialog);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!app.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
