// Program entry: the application object, the start-up, the main window, the message loop and the
// shut-down.

#include <QApplication>

#include <csignal>

#include "app/Application.h"
#include "app/Main.h"
#include "app/ProgramParams.h"
#include "app/RealTimeOption.h"
#include "frame/CommonParams.h"
#include "services/Files.h"
#include "app/Startup.h"
#include "frame/TerminationSignals.h"
#include "options/DIniFile.h"
#include "port/DeviceOptions.h"
#include "port/DeviceSession.h"

int main(int argc, char* argv[]) {
  // A file-size limit (ulimit -f) fails the write that passes it, which the file layer and the
  // log report; the signal it also sends would end the program and lose what it holds.
  signal(SIGXFSZ, SIG_IGN);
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
  RegisterProgramParams();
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
