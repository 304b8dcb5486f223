// gtest main for tests that need a QApplication; runs headless by default.
#include <gtest/gtest.h>

#include <QApplication>

#include "InterfaceFont.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  tabulex::loadInterfaceFont();  // the windows under test look as they do in the program
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
