// Runs the GUI tests inside one QApplication, headless unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/testing/scratch_user_registry.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pqv::test::ScratchUserRegistry own_settings;
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
