// Program entry: the application object, the main window, the message loop.

#include <QApplication>

#include "app/Application.h"
#include "app/EscapeKey.h"
#include "app/Main.h"
#include "app/StartOptions.h"

int main(int argc, char* argv[]) {
  InitStartTime();
  // X11 first, also in a Wayland session (XWayland): there a running instrument can ask the
  // server whether Escape is down.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication App(argc, argv);
  InitApplicationLook(App);
  InstallReportRoutes();
  InstallEscapeWatch(App);
  const TStartOptions Options = ReadStartOptions(App.arguments());
  TfMain Main(Options.Device);
  Main.show();
  return App.exec();
}
