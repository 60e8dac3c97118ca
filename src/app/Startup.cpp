#include "app/Startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include "frame/CommonMenu.h"
#include "settings/CommonSettings.h"
#include "services/Files.h"
#include "frame/FormMenu.h"
#include "settings/GlobalOptions.h"
#include "frame/GlobalOptionsDialog.h"
#include "services/Log.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "frame/MultiIns.h"
#include "services/Params.h"
#include "frame/Shortcuts.h"
#include "frame/Splash.h"
#include "frame/WebUpdate.h"
#include "numeric/OutputFormat.h"
#include "bindings/MainIniFile.h"

namespace {
std::unique_ptr<TLog> OwnedMainLog;
std::unique_ptr<TMainIniFile> OwnedMainIni;
std::vector<std::string> GivenArguments;
bool ArgumentsGiven = false;

// What the options that describe the system do when changed in the dialog; false when it could
// not be done.
bool ChangeSystemOption(TGlobalOption Option, bool On) {
  const TShortcutAction Action = On ? saCreate : saDelete;
  switch (Option) {
    case goStartMenuIcon: return ShortcutFile(skStartMenu, Action);
    case goDesktopIcon: return ShortcutFile(skDesktop, Action);
    case goQuickLaunchIcon: return ShortcutFile(skQuickLaunch, Action);
    case goRunAfterStartUp: return On ? RegisterRunAtStartup("-Minimized") : UnregisterRunAtStartup();
    case goShowSplashScreenWhenApplicationStarts:
      if (On)
        ShowSplashScreen(false);
      else
        HideSplashScreen(true);
      return true;
    default: return true;
  }
}

// The options that describe the system's state take it: -1 for a present file, 0 for none.
void SetSystemStateOptions() {
  const auto State = [](bool Present) { return Present ? -1 : 0; };
  GlobalOptions[goStartMenuIcon].Num = State(ShortcutFile(skStartMenu, saExists));
  GlobalOptions[goDesktopIcon].Num = State(ShortcutFile(skDesktop, saExists));
  GlobalOptions[goQuickLaunchIcon].Num = State(ShortcutFile(skQuickLaunch, saExists));
  GlobalOptions[goRunAfterStartUp].Num = State(RunAtStartupRegistered());
}
}  // namespace

std::vector<std::string> ProgramArguments() {
  if (ArgumentsGiven) return GivenArguments;
  std::vector<std::string> Arguments;
  for (const QString& Argument : QCoreApplication::arguments()) Arguments.push_back(Argument.toStdString());
  return Arguments;
}

void SetProgramArguments(std::vector<std::string> Arguments) {
  GivenArguments = std::move(Arguments);
  ArgumentsGiven = !GivenArguments.empty();
}

bool SplashAtStart(bool OptionOn, const std::vector<std::string>& Arguments) {
  return OptionOn && CommandLineText(Arguments).find("-Minimized") == std::string::npos;
}

bool UpdateCheckDue(double Now, double LastUpdate, int PeriodDays) { return Now - LastUpdate > PeriodDays; }

bool InitApplication(bool Minimal) {
  QGuiApplication::setWindowIcon(QIcon(QString::fromStdString(ProgramIconFileName())));
  if (!Minimal) {
    if (!InitInstance(ProgramArguments())) return false;
    OwnedMainLog = InitMainLog();
    // What the folders and the instance guard said before the log existed.
    LogEarlyLines();
  }
  OwnedMainIni = InitMainIni();
  // Registering loads the legacy keys, the statistics, the global options and "LastUpdate".
  MainIni->RegisterRW(CommonSettingsHandler());
  // Every window from now on takes the stored colour, the messages of the start-up too.
  ApplyWindowBackgroundColor();
  // What the folders said before a dialog could be shown.
  if (!Minimal) ShowUnshownMessages();
  SetSystemOptionHandler(ChangeSystemOption);
  SetInteractiveUpdateCheck([](std::function<void()> Done) { CheckForUpdateInBackground(nullptr, std::move(Done)); });
  if (Minimal) return true;
  if (SplashAtStart(GlobalOptionOn(goShowSplashScreenWhenApplicationStarts), ProgramArguments())) ShowSplashScreen(true);
  if (GlobalOptionOn(goAutomaticallyCheckForUpdate) &&
      UpdateCheckDue(LocalNow(), LastUpdate, GlobalOptions[goCheckForUpdateDaysPeriod].Num)) {
    // Silent, on this thread, before the main window exists; a silent server is given up in time.
    CheckForUpdate(false);
    LastUpdate = LocalNow();
  }
  return true;
}

void AfterCreateMainForm(QWidget& Form) {
  // The parameters are registered by the program entry, which needs some of them (the port
  // device) while the window is made.
  ReadCommandLine(ProgramArguments());
  SetupFormMenu(&Form);
  if (!UserAppDirExisted) ShortcutFile(skStartMenu, saCreate);
  SetSystemStateOptions();
  // Once the message loop runs, over the shown window; a start that is told to exit at once
  // never gets there.
  if (!UserAppDirExisted) QTimer::singleShot(0, QCoreApplication::instance(), [] { OpenGlobalOptions(); });
  HideSplashScreen(false);
}

void FinishApplication(std::unique_ptr<QWidget> MainForm) {
  StopInstanceHandovers();
  // Unregistering saves: the statistics receive this run's time here.
  if (MainIni) MainIni->UnregisterRW(CommonSettingsHandler());
  SetSystemOptionHandler(nullptr);
  SetInteractiveUpdateCheck(nullptr);
  EndUpdateCheck();
  HideSplashScreen(true);
  MainForm.reset();
  OwnedMainIni.reset();  // writes the options file when its content changed
  OwnedMainLog.reset();  // its closing line is the run's last
  DoneInstance();
}
