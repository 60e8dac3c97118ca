#include "frame/CommonParams.h"

#include <QApplication>
#include <QWidget>

#include "frame/MsgDlg.h"
#include "services/Params.h"

namespace {
// An "Exit" has been read and the program has not yet ended. A quit asked for before the message
// loop runs is lost (a dialog shown meanwhile may even carry it out early), so the loop is then
// not entered at all.
bool ExitRequested = false;
}  // namespace

void RegisterCommonParams() {
  RegisterParam("Help", "Displays this help dialog", [](const std::string&) { ShowParameterHelp(); });
  RegisterParam("Minimized", "Minimizes application", [](const std::string&) {
    // Before the window is first shown this only marks it: it then appears minimized.
    if (QWidget* Main = ProgramMainWindow()) Main->setWindowState(Main->windowState() | Qt::WindowMinimized);
  });
  RegisterParam("Exit", "Exits program", [](const std::string&) { RequestProgramExit(); });
}

void RequestProgramExit() {
  ExitRequested = true;
  // Once the message loop runs: closing the main window ends a running instrument as a user's
  // close does, and the normal shut-down follows.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        if (QWidget* Main = ProgramMainWindow()) Main->close();
        QCoreApplication::quit();
      },
      Qt::QueuedConnection);
}

bool ProgramExitRequested() { return ExitRequested; }

int RunMessageLoop(QWidget& MainWindow) {
  int Code = 0;
  if (!ExitRequested) {
    MainWindow.show();
    Code = QApplication::exec();
  }
  ExitRequested = false;
  return Code;
}
