// Window tests of the program: the start-time state of the program, on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/Application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  InitStartTime();
  QApplication App(argc, argv);
  InitApplicationLook(App);  // reports stay in the history: no dialog blocks a test
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
