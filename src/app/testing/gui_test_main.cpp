// Runs the GUI tests inside one QApplication, headless unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/bundled_resources.h"
#include "app/testing/scratch_user_registry.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pqv::test::ScratchUserRegistry own_settings;
  QApplication app(argc, argv);
  // As the program does: Qt's standard buttons and dialogs in Chinese.
  pqv::InstallQtChineseTranslation();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
