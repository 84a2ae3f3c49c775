#include "platform/PrintDestination.h"
#include "tests/support/FakeSerial.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

// Every test runs with Qt offscreen and the English (United States) locale.
// An offscreen platform named with options (a screen of a given size) is kept.
int main(int argc, char** argv) {
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ResetTestSerialPorts();  // no test ever reaches a real serial port
  // Nor a real printer, nor the user's documents folder.
  PrintDestination::SetHasPrinter(false);
  QTemporaryDir printouts;
  PrintDestination::SetPrintoutFolder(printouts.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
