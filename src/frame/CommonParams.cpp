#include "frame/CommonParams.h"

#include <QApplication>
#include <QWidget>

#include "frame/MsgDlg.h"
#include "frame/Params.h"

void RegisterCommonParams() {
  RegisterParam("Help", "Displays this help dialog", [](const std::string&) { ShowParameterHelp(); });
  RegisterParam("Minimized", "Minimizes application", [](const std::string&) {
    // Before the window is first shown this only marks it: it then appears minimized.
    if (QWidget* Main = ProgramMainWindow()) Main->setWindowState(Main->windowState() | Qt::WindowMinimized);
  });
  RegisterParam("Exit", "Exits program", [](const std::string&) {
    // Once the message loop runs: closing the main window ends a running instrument as a user's
    // close does, and the normal shut-down follows.
    QMetaObject::invokeMethod(
        qApp,
        [] {
          if (QWidget* Main = ProgramMainWindow()) Main->close();
          QCoreApplication::quit();
        },
        Qt::QueuedConnection);
  });
}
