// Program entry: the application object, the main window, the message loop.

#include <QApplication>

#include "app/Application.h"
#include "app/Main.h"
#include "app/StartOptions.h"

int main(int argc, char* argv[]) {
  InitStartTime();
  QApplication App(argc, argv);
  InitApplicationLook(App);
  const TStartOptions Options = ReadStartOptions(App.arguments());
  TfMain Main(Options.Device);
  Main.show();
  return App.exec();
}
