// Program entry: the application object, the start-up, the main window, the message loop and the
// shut-down.

#include <QApplication>

#include <csignal>
#include <cstdio>

#include "app/Application.h"
#include "app/Main.h"
#include "app/ProgramParams.h"
#include "app/RealTimeOption.h"
#include "app/StandardOptions.h"
#include "frame/CommonParams.h"
#include "services/Files.h"
#include "services/Msg.h"
#include "app/Startup.h"
#include "frame/TerminationSignals.h"
#include "options/DIniFile.h"
#include "port/DeviceOptions.h"
#include "port/DeviceSession.h"

int main(int argc, char* argv[]) {
  // A file-size limit (ulimit -f) fails the write that passes it, which the file layer and the
  // log report; the signal it also sends would end the program and lose what it holds.
  signal(SIGXFSZ, SIG_IGN);
  RegisterProgramParams();
  // The help and the version need no window, no hand-over to a running instance and no display.
  if (const auto ExitCode = AnswerStandardOptions(std::vector<std::string>(argv, argv + argc))) return *ExitCode;
  std::string NoDisplay;
  if (!DisplayAvailable(NoDisplay)) {
    std::fprintf(stderr, "lintavo: %s.\nlintavo needs a graphical display; lintavo-cli measures without one.\n", NoDisplay.c_str());
    return 2;
  }
  // What the start reports (a folder that cannot be made, an options file that cannot be read)
  // reaches a terminal or the journal too.
  EchoReportsToStandardError("lintavo", mlWarning);
  InitPaths();
  InitStartTime();
  // X11 first, also in a Wayland session (XWayland): there the server tells a running instrument
  // of every Escape press without the window handling its events.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication App(argc, argv);
  InitApplicationLook(App);
  InstallReportRoutes();
  // A second start hands its command line to the running instance and ends.
  EndOnTerminationSignals();
  if (!InitApplication(false)) return 1;
  auto PortOptions = std::make_unique<TRWRegistration>(*MainIni, PortOptionsHandler());
  auto RealTimeOption = std::make_unique<TRealTimeOption>(*MainIni);
  // The port device is needed while the window is made; the rest of the command line acts on
  // the finished window.
  auto Main = std::make_unique<TfMain>(QString::fromStdString(DeviceToOpen(StartDevice(ProgramArguments()))));
  AfterCreateMainForm(*Main);
  SetDeviceChooser(ChoosePortDeviceOrReport);
  SetPortOptionsLoaded(ReloadPortDevice);
  const int ExitCode = RunMessageLoop(*Main);
  SetPortOptionsLoaded(nullptr);
  SetDeviceChooser(nullptr);
  PortOptions.reset();  // stores the port device and the bench
  RealTimeOption.reset();  // stores the real-time option
  FinishApplication(std::move(Main));
  return ExitCode;
}
