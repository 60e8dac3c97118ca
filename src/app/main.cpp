// Program entry: the application object, the main window, the command line, the message loop.

#include <QApplication>

#include "app/Application.h"
#include "app/Main.h"
#include "app/PortOptions.h"
#include "app/ProgramParams.h"
#include "frame/CommonMenu.h"
#include "frame/CommonParams.h"
#include "frame/Files.h"
#include "frame/FormMenu.h"
#include "frame/Log.h"
#include "frame/MultiIns.h"
#include "frame/Params.h"
#include "options/MainIniFile.h"

int main(int argc, char* argv[]) {
  InitPaths();
  InitStartTime();
  // X11 first, also in a Wayland session (XWayland): there the server tells a running instrument
  // of every Escape press without the window handling its events.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication App(argc, argv);
  InitApplicationLook(App);
  // A second start hands its command line to the running instance and ends.
  if (!InitInstance()) return 1;
  InstallReportRoutes();
  // Made before the main window and freed after it, so that "Finished" is the run's last line.
  const std::unique_ptr<TLog> Log = InitMainLog();
  // After the log and before the main window; freed after the window, writing the file when it
  // changed. The port options are stored once more just before.
  const std::unique_ptr<TMainIniFile> Options = InitMainIni();
  const TRWRegistration CommonSettings(Options->Ini, CommonSettingsHandler());
  const TRWRegistration PortOptions(Options->Ini, PortOptionsHandler());
  RegisterProgramParams();
  std::vector<std::string> Arguments;
  for (const QString& Argument : App.arguments()) Arguments.push_back(Argument.toStdString());
  // The port device is needed while the window is made; the rest of the command line acts on
  // the finished window.
  TfMain Main(QString::fromStdString(DeviceToOpen(StartDevice(Arguments))));
  SetupFormMenu(&Main);
  ReadCommandLine(Arguments);
  SetDeviceChooser([&Main](const std::string& Device) { Main.ChooseDevice(QString::fromStdString(Device)); });
  SetPortOptionsLoaded([&Main] { ReloadPortOptions(Main); });
  const int ExitCode = RunMessageLoop(Main);
  SetPortOptionsLoaded(nullptr);
  DoneInstance();
  return ExitCode;
}
