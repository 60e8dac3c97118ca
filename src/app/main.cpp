// Program entry: the application object, the main window, the message loop.

#include <QApplication>

#include "app/Application.h"
#include "app/Main.h"
#include "app/StartOptions.h"
#include "frame/Files.h"

int main(int argc, char* argv[]) {
  InitPaths();
  InitStartTime();
  // X11 first, also in a Wayland session (XWayland): there the server tells a running instrument
  // of every Escape press without the window handling its events.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication App(argc, argv);
  InitApplicationLook(App);
  InstallReportRoutes();
  const TStartOptions Options = ReadStartOptions(App.arguments());
  TfMain Main(Options.Device);
  Main.show();
  return App.exec();
}
