// The desktop program: 岚曜全站仪传输软件. The only argument it takes is the
// name of a file to open (besides Qt's own options such as -platform), or
// --version alone.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/about_dialog.h"
#include "app/bundled_resources.h"
#include "app/dialogs.h"
#include "app/pqv120_app.h"
#include "core/version.h"

namespace {

#if defined(__unix__) && !defined(__APPLE__)
bool HasValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}
#endif

// On X11 and Wayland systems Qt ends the process when it finds no display;
// say instead how to run without one.
bool DisplayAvailable(int argc, char** argv) {
#if defined(__unix__) && !defined(__APPLE__)
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return true;
    }
  }
  return HasValue("QT_QPA_PLATFORM") || HasValue("DISPLAY") || HasValue("WAYLAND_DISPLAY");
#else
  (void)argc;
  (void)argv;
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    pqv::PrintVersion("pqv120");
    return 0;
  }
  if (!DisplayAvailable(argc, argv)) {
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
