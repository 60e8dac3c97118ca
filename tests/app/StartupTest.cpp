// Start-up and shut-down: in this process for what the program shows, and as the real program
// for its files.

#include "app/Startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "ProgramRun.h"
#include "services/FileFixture.h"
#include "settings/CommonSettings.h"
#include "settings/GlobalOptions.h"
#include "frame/GlobalOptionsDialog.h"
#include "frame/MsgDlg.h"
#include "frame/MultiIns.h"
#include "services/ProjectInfo.h"
#include "frame/Shortcuts.h"
#include "frame/Splash.h"
#include "options/DIniFile.h"

namespace {
// SplashAtStart takes the splash option and the program's arguments: the splash shows only when
// the option is on and -Minimized is not among the arguments, whether it comes right after the
// program or later.
TEST(SplashAtStartTest, TheOptionAndMinimizedDecide) {
  EXPECT_TRUE(SplashAtStart(true, {"/opt/lintavo"}));
  EXPECT_FALSE(SplashAtStart(false, {"/opt/lintavo"}));
  EXPECT_FALSE(SplashAtStart(true, {"/opt/lintavo", "-Minimized"}));
  EXPECT_FALSE(SplashAtStart(true, {"/opt/lintavo", "Log=Debug", "-Minimized"}));
  // The search is for the text the autostart entry writes, letter case and dash included.
  EXPECT_TRUE(SplashAtStart(true, {"/opt/lintavo", "minimized"}));
  EXPECT_TRUE(SplashAtStart(true, {"/opt/lintavo", "Minimized"}));
}

// Due only when the time since the last check exceeds the period: with the last check at 46000 and
// a period of 14, 46014 is exactly 14 later and not due, while 46014.001 is.
TEST(UpdateCheckDueTest, MoreThanThePeriodMustHavePassed) {
  EXPECT_TRUE(UpdateCheckDue(46000.0, 0.0, 14));  // never checked
  EXPECT_FALSE(UpdateCheckDue(46014.0, 46000.0, 14));
  EXPECT_TRUE(UpdateCheckDue(46014.001, 46000.0, 14));
  EXPECT_TRUE(UpdateCheckDue(46000.001, 46000.0, 0));  // period 0: every later start
  EXPECT_FALSE(UpdateCheckDue(46000.0, 46000.0, 0));
}

struct StartupTest : FileFixture {
  // Undoes the program-wide state these tests change, so the next test does not start with this
  // one's arguments, options or last update.
  ~StartupTest() override {
    SetProgramArguments({});
    ResetGlobalOptions();
    LastUpdate = 0;
  }
};

TEST_F(StartupTest, AMinimizedStartShowsNoSplash) {
  SetProgramArguments({ExeFileName, "-Minimized"});
  ASSERT_TRUE(InitApplication(false));
  EXPECT_EQ(SplashScreen(), nullptr);
  FinishApplication(nullptr);
  SetProgramArguments({ExeFileName});
  ASSERT_TRUE(InitApplication(false));
  EXPECT_NE(SplashScreen(), nullptr);
  FinishApplication(nullptr);
  // Runs the pending deferred deletions first, so the check counts a splash that was only
  // scheduled for deletion as gone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(SplashScreen(), nullptr);
}

TEST_F(StartupTest, AMinimalStartSetsUpOnlyTheOptionsFile) {
  SetProgramArguments({ExeFileName});
  ASSERT_TRUE(InitApplication(true));
  EXPECT_NE(MainIni, nullptr);
  EXPECT_EQ(MainLog, &Log);  // no log of its own
  EXPECT_EQ(SplashScreen(), nullptr);
  // The guard's socket file is looked for under the instance name in the program's temporary
  // folder.
  EXPECT_FALSE(std::filesystem::exists(AppTempDir + InstanceName(ExeFileName) + ".socket"));  // no guard
  FinishApplication(nullptr);
  EXPECT_EQ(MainIni, nullptr);
}

TEST_F(StartupTest, OnlyTheFirstRunOpensTheGlobalOptionsAndMakesTheMenuEntry) {
  const std::string Entry = ShortcutFileName(skStartMenu);
  for (const bool FirstRun : {true, false}) {
    // A first run is marked by the user's program folder not having existed: true on the second
    // pass, false on the first.
    UserAppDirExisted = !FirstRun;
    SetProgramArguments({ExeFileName, "-Minimized"});
    ASSERT_TRUE(InitApplication(false));
    QWidget Form;
    AfterCreateMainForm(Form);
    std::string Opened;
    // Runs inside the dialog when it opens, else right after the start-up's own events.
    QTimer::singleShot(0, [&Opened] {
      if (auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        Opened = Dialog->windowTitle().toStdString();
        Dialog->reject();
      }
    });
    // Runs the start-up's queued events; if the options dialog opens, the timer fires inside its
    // loop and closes it, so the test never waits on a user.
    QApplication::processEvents();
    EXPECT_EQ(Opened, FirstRun ? "Global Options" : "") << FirstRun;
    EXPECT_TRUE(std::filesystem::exists(Entry));
    // The options that describe the system hold its state: -1 present, 0 absent.
    EXPECT_EQ(GlobalOptions[goStartMenuIcon].Num, -1);
    EXPECT_EQ(GlobalOptions[goQuickLaunchIcon].Num, 0);
    FinishApplication(nullptr);
  }
}

TEST_F(StartupTest, AStoredWindowColourReachesTheMessagesOfTheStart) {
  // 3368601 is 0x336699 with red in the lowest byte, so it reads as red 0x99, green 0x66, blue
  // 0x33, the colour expected below.
  Put(MainIniFileName, "\xEF\xBB\xBF[Global Options]\r\nWindowBackgroundColor=3368601\r\n");
  InstallMessageDialog();
  QColor Shown;
  // The runner stands in for running the dialog: it shows it long enough to read the window colour
  // from its palette, then closes it.
  SetMessageDialogRunner([&Shown](TfMsgDlg& Dialog) {
    Dialog.show();
    Shown = Dialog.palette().color(QPalette::Window);
    Dialog.close();
  });
  SetProgramArguments({ExeFileName, "-Minimized"});
  ASSERT_TRUE(InitApplication(false));
  ReportWarning("Before the main window and its menu");
  EXPECT_EQ(Shown, QColor(0x99, 0x66, 0x33));
  FinishApplication(nullptr);
  // Puts back the default runner and the fixture's presenter for the tests that follow.
  SetMessageDialogRunner(nullptr);
  SetMessagePresenter(&Presenter);
}

TEST_F(StartupTest, AShortcutThatCanNotBeMadeIsNotShownAsMade) {
  SetProgramArguments({ExeFileName, "-Minimized"});
  ASSERT_TRUE(InitApplication(false));
  // Starting from 0 makes the check below tell whether the change to 1 was kept.
  GlobalOptions[goQuickLaunchIcon].Num = 0;
  ChangeGlobalOption(goQuickLaunchIcon, 1);  // this desktop has no quick launch
  EXPECT_EQ(GlobalOptions[goQuickLaunchIcon].Num, 0);
  ChangeGlobalOption(goDesktopIcon, 1);
  EXPECT_EQ(GlobalOptions[goDesktopIcon].Num, 1);
  EXPECT_TRUE(std::filesystem::exists(ShortcutFileName(skDesktop)));
  FinishApplication(nullptr);
}

TEST(ProgramStartTest, TheLogOfARunBeginsWithStartedAndEndsWithFinished) {
  const TProgramRun Run;
  EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 0);
  EXPECT_EQ(Run.Run({"Device=sim", "-Minimized", "Exit"}), 0);
  const std::string Log = Run.LogText();
  const std::string Header = "\xEF\xBB\xBF;Local Date Time\tType\tMessage\r\n";  // UTF-8, marked
  ASSERT_EQ(Log.compare(0, Header.size(), Header), 0) << Log;
  // The first event is the text between the header and the next line break.
  const std::string FirstEvent = Log.substr(Header.size(), Log.find("\r\n", Header.size()) - Header.size());
  EXPECT_NE(FirstEvent.find("\tI\tStarted Version "), std::string::npos) << FirstEvent;
  // The last 13 characters are tab, I, tab, the 8 letters of Finished and the line break, so the
  // log must end exactly with that event.
  EXPECT_EQ(Log.substr(Log.size() - 13), "\tI\tFinished\r\n");
  // Each run adds its own pair.
  size_t Starts = 0, Ends = 0;
  // Each count steps one past the last match so the next search finds the following one.
  for (size_t At = 0; (At = Log.find("\tI\tStarted Version ", At)) != std::string::npos; ++At) ++Starts;
  for (size_t At = 0; (At = Log.find("\tI\tFinished\r\n", At)) != std::string::npos; ++At) ++Ends;
  EXPECT_EQ(Starts, 2u);
  EXPECT_EQ(Ends, 2u);
}

TEST(ProgramStartTest, TheOptionsFileIsWrittenOnceAtTheEnd) {
  const TProgramRun Run;
  EXPECT_EQ(Run.Run({"Device=sim", "Log=Debug", "Exit"}), 0);
  const std::string Log = Run.LogText();
  // Through a copy in the private temporary folder.
  const std::string Writing = " for " + Run.UserFile("Lintavo.ini") + "\r\n";
  const size_t Written = Log.find(Writing);
  ASSERT_NE(Written, std::string::npos) << Log;
  // Line is where the line holding the write of the options file begins; the first tab in it must
  // start a debug Opening for Rewrite of a file whose name begins with ~ in the private temporary
  // folder.
  const size_t Line = Log.rfind('\n', Written) + 1;
  EXPECT_EQ(Log.find("\tD\tOpening for Rewrite " + Run.Folder("tmp").toStdString() + "/_Lintavo-" +
                         std::to_string(geteuid()) + "/~",
                     Line),
            Log.find('\t', Line))
      << Log.substr(Line, Written - Line);
  EXPECT_EQ(Log.find(Writing, Written + 1), std::string::npos) << Log;  // once
  EXPECT_LT(Log.find("Reading command line: "), Written);
  EXPECT_LT(Written, Log.rfind("\tI\tFinished"));
  EXPECT_NE(TProgramRun::Read(Run.UserFile("Lintavo.ini")).find("[Options]\r\nDevice=sim\r\n"), std::string::npos);
}

TEST(ProgramStartTest, TheStatisticsCountTheRuns) {
  const TProgramRun Run;
  EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 0);
  EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 0);
  const std::string Ini = TProgramRun::Read(Run.UserFile("Lintavo.ini"));
  // Version, RunCount=2 and RunTime= must follow the section head in this order and with nothing
  // between them.
  const size_t Statistics = Ini.find("[Statistics]\r\nVersion=" + ProjectInfo(piProductVersion) + "\r\nRunCount=2\r\nRunTime=");
  ASSERT_NE(Statistics, std::string::npos) << Ini;
  for (const char* Key : {"ReadCount=", "ReadBytes=", "WriteCount=", "WriteBytes="})
    EXPECT_NE(Ini.find(std::string("\r\n") + Key, Statistics), std::string::npos) << Key;
  // After a run the options that describe the system hold its state.
  EXPECT_NE(Ini.find("\r\nStartMenuIcon=-1\r\n"), std::string::npos) << Ini;
  EXPECT_NE(Ini.find("\r\nQuickLaunchIcon=0\r\n"), std::string::npos) << Ini;
}

TEST(ProgramStartTest, TheFirstRunMakesTheMenuEntryALaterRunDoesNot) {
  const TProgramRun Run;
  const std::string Entry = Run.Folder("home").toStdString() + "/.local/share/applications/Lintavo.desktop";
  EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 0);
  EXPECT_TRUE(std::filesystem::exists(Entry));
  std::filesystem::remove(Entry);
  EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 0);
  EXPECT_FALSE(std::filesystem::exists(Entry));  // the user removed it; a later run leaves it so
}
}  // namespace
