// The common menu on a window of its own: its items, separators and names, the logging level
// items acting at once, and "Local Homepage" only when the program has one.

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "HookScope.h"
#include "services/FileFixture.h"
#include "frame/CommonMenu.h"
#include "settings/CommonSettings.h"
#include "settings/GlobalOptions.h"
#include "settings/RunStatistics.h"
#include "options/DIniFile.h"
#include "numeric/OutputFormat.h"
#include "services/Log.h"

namespace {
// The fixture's menu bar gets File, Options and Help menus whose object names end in "1";
// chopped(1) drops that digit for the title, so "File1" becomes "File".
struct CommonMenuTest : FileFixture {
  CommonMenuTest() {
    for (const char* Name : {"File1", "Options1", "Help1"}) {
      QMenu* Item = Window.menuBar()->addMenu(QString(Name).chopped(1));
      Item->setObjectName(Name);
    }
  }
  // Searches the whole window by object name, so it also finds submenus that CreateCommonMenu
  // adds, such as "Log1".
  QMenu* Top(const char* Name) { return Window.findChild<QMenu*>(Name); }
  // Item names of a menu in their order, a separator as "-".
  static QStringList Names(const QMenu* Menu) {
    QStringList List;
    for (const QAction* Item : Menu->actions()) List << (Item->isSeparator() ? "-" : Item->objectName());
    return List;
  }
  // Like Names, but with the shown text, a separator again as "-".
  static QStringList Captions(const QMenu* Menu) {
    QStringList List;
    for (const QAction* Item : Menu->actions()) List << (Item->isSeparator() ? "-" : Item->text());
    return List;
  }
  // Yields null when no action of that name exists, which the tests use to prove an item was
  // skipped.
  QAction* Item(const char* Name) { return Window.findChild<QAction*>(Name); }
  // Creates ReadMe/index.html in the program folder; only a menu built after this call is expected
  // to offer "Local Homepage".
  void WriteLocalHomepage() {
    std::filesystem::create_directories(ExeDir + "ReadMe");
    Put(ExeDir + "ReadMe/index.html", "<html></html>");
  }

  QMainWindow Window;
};

TEST_F(CommonMenuTest, ItemsSeparatorsAndNamesInTheirOrder) {
  CreateCommonMenu(Window.menuBar());
  EXPECT_EQ(Names(Top("File1")), QStringList({"Exit1"}));  // an empty "File" gets no separator
  // Exit gets Alt+F4 as its shortcut.
  EXPECT_EQ(Item("Exit1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  EXPECT_EQ(Captions(Top("Options1")), QStringList({"Global Options...", "Sounds...", "View Options File", "Log"}));
  EXPECT_EQ(Names(Top("Options1")), QStringList({"GlobalOptions1", "Sounds1", "ViewIniFile1", "Log1"}));
  const QMenu* Log1 = Top("Log1");
  ASSERT_NE(Log1, nullptr);
  EXPECT_EQ(Captions(Log1), QStringList({"View Log File", "View All Log Files", "Logging Level"}));
  EXPECT_EQ(Names(Log1), QStringList({"ViewLogFile1", "ViewAllLogFiles1", "LoggingLevel1"}));
  const QMenu* Levels = Top("LoggingLevel1");
  ASSERT_NE(Levels, nullptr);
  EXPECT_EQ(Names(Levels), QStringList({"Confirmation21", "Debug21", "Information21", "Warning21", "Error21",
                                        "FatalError21", "None21"}));
  EXPECT_EQ(Captions(Levels), QStringList({"Confirmation", "Debug", "Information", "Warning", "Error", "Fatal Error", "None"}));
  // Each level is checkable and sits in an exclusive group, so checking one unchecks the others.
  for (const QAction* Level : Levels->actions()) EXPECT_TRUE(Level->isCheckable() && Level->actionGroup()->isExclusive());
  EXPECT_TRUE(Item("Debug21")->isChecked());  // the level of the log in use
  EXPECT_EQ(Captions(Top("Help1")), QStringList({"Web Homepage", "View Messages...", "View Parameters...", "-",
                                                 "Check For Update...", "About..."}));
  EXPECT_EQ(Names(Top("Help1")), QStringList({"WebHomepage1", "Messages1", "Parameters1", "-", "CheckForUpdate1", "About"}));
  // The CheckForUpdate1 member of CommonMenu must point at the same action that the menu holds.
  EXPECT_EQ(CommonMenu.CheckForUpdate1, Item("CheckForUpdate1"));
}

TEST_F(CommonMenuTest, TopLevelItemsWithItemsGetASeparatorAndMissingOnesAreSkipped) {
  // File already has an item, Options is removed and Help already has an item, so the separator
  // rule and the skipping of a missing menu can both be seen.
  Top("File1")->addAction("Open...")->setObjectName("Open1");
  delete Top("Options1");
  Top("Help1")->addAction("Contents")->setObjectName("Contents1");
  CreateCommonMenu(Window.menuBar());
  EXPECT_EQ(Names(Top("File1")), QStringList({"Open1", "-", "Exit1"}));
  EXPECT_EQ(Item("GlobalOptions1"), nullptr);
  // mid(0, 3) takes the first three entries: the existing item, the separator and the first added
  // item.
  EXPECT_EQ(Names(Top("Help1")).mid(0, 3), QStringList({"Contents1", "-", "WebHomepage1"}));
}

TEST_F(CommonMenuTest, APopupMenuGetsTheItemsToo) {
  QMenu Popup;
  Popup.addMenu("File")->setObjectName("File1");
  // A popup menu is accepted as well as a menu bar; its "File" submenu is found through the object
  // name "File1".
  CreateCommonMenu(&Popup);
  EXPECT_NE(Popup.findChild<QAction*>("Exit1"), nullptr);
}

TEST_F(CommonMenuTest, LocalHomepageOnlyWhenItsFileExistedWhenTheMenuWasBuilt) {
  WriteLocalHomepage();
  CreateCommonMenu(Window.menuBar());
  EXPECT_EQ(Names(Top("Help1")).mid(0, 3), QStringList({"WebHomepage1", "LocalHomepage1", "Messages1"}));
  EXPECT_EQ(Item("LocalHomepage1")->text(), "Local Homepage");
}

TEST_F(CommonMenuTest, LoggingLevelItemsChangeWhatTheLogReceivesAtOnce) {
  std::string LogName;
  {
    // MainLog is pointed at this log so the menu marks and changes its level, and it is set back
    // before FileLog goes out of scope at the closing brace.
    TLog FileLog(ExeDir + "Test.log", mlInformation, true);
    LogName = FileLog.FileName();
    MainLog = &FileLog;
    CreateCommonMenu(Window.menuBar());
    EXPECT_TRUE(Item("Information21")->isChecked());
    Item("Warning21")->trigger();
    EXPECT_EQ(FileLog.LoggingLevel(), mlWarning);
    EXPECT_TRUE(Item("Warning21")->isChecked());
    EXPECT_FALSE(Item("Information21")->isChecked());
    // At Warning, an Information message must not reach the file.
    MainLogAdd("not written at Warning", mlInformation);
    Item("Debug21")->trigger();
    MainLogAdd("written at Debug", mlDebug);
    MainLog = &Log;  // the fixture's again
  }
  // The file is read only after the block, once FileLog has been destroyed.
  const std::string Text = Read(LogName);
  EXPECT_EQ(Text.find("not written"), std::string::npos);
  // A written line carries the level letter "D" between tabs before the text.
  EXPECT_NE(Text.find("\tD\twritten at Debug"), std::string::npos);
}

TEST_F(CommonMenuTest, LoggingLevelMenuMarksALevelSetElsewhereWhenItOpens) {
  CreateCommonMenu(Window.menuBar());
  const TMessageLevel Before = Log.LoggingLevel();
  SetMainLoggingLevel(mlError);  // as a second start's Log=Error does
  // Emitting aboutToShow runs the menu's refresh without showing anything.
  emit Top("LoggingLevel1")->aboutToShow();
  EXPECT_TRUE(Item("Error21")->isChecked());
  EXPECT_FALSE(Item("Debug21")->isChecked());
  // The earlier level is restored so later tests see the log as before.
  SetMainLoggingLevel(Before);
}

TEST_F(CommonMenuTest, CheckForUpdateRecordsTheTimeAndIsDisabledWhileTheCheckRuns) {
  CreateCommonMenu(Window.menuBar());
  std::function<void()> Done;
  // The interactive check is replaced by one that only keeps its completion callback, so the test
  // decides when the check ends.
  const THookScope<TUpdateCheck> Check(SetInteractiveUpdateCheck,
                                       [&Done](std::function<void()> Finished) { Done = std::move(Finished); });
  // LastUpdate is zeroed so the check that follows proves the trigger wrote it; it is cleared
  // again at the end.
  LastUpdate = 0;
  const double Before = LocalNow();
  Item("CheckForUpdate1")->trigger();
  EXPECT_GE(LastUpdate, Before);
  EXPECT_FALSE(Item("CheckForUpdate1")->isEnabled());
  ASSERT_TRUE(Done);
  // Calling the kept callback finishes the check, which must re-enable the item.
  Done();
  EXPECT_TRUE(Item("CheckForUpdate1")->isEnabled());
  LastUpdate = 0;
}

TEST_F(CommonMenuTest, TheCommonSettingsLoadWhenRegisteredAndStoreWhenUnregistered) {
  // The file holds the older [Options] key ViewSplashScreen=0 and a run count of 41.
  Put(Root + "home/Lintavo.ini", "[Options]\r\nViewSplashScreen=0\r\n[Statistics]\r\nRunCount=41\r\n");
  TDIniFile Ini(Root + "home/Lintavo.ini");
  MainIni = &Ini;
  ResetGlobalOptions();
  // Registering loads the settings: the splash option reads 0, and the run count becomes 42,
  // counting this run.
  Ini.RegisterRW(CommonSettingsHandler());
  EXPECT_EQ(GlobalOptions[goShowSplashScreenWhenApplicationStarts].Num, 0);
  EXPECT_EQ(RunStatistics.RunCount, 42u);
  // Unregistering stores the settings: 42 is written back, the old [Options] key is removed, and
  // the value moves under "Global Options" with its long name; the default of 1 passed to ReadNum
  // proves that 0 was written.
  Ini.UnregisterRW(CommonSettingsHandler());
  EXPECT_TRUE(Ini.RWList.empty());
  EXPECT_EQ(Ini.ReadNum("Statistics", "RunCount", int64_t(0)), 42);
  EXPECT_FALSE(Ini.ValueExists("Options", "ViewSplashScreen"));
  EXPECT_EQ(Ini.ReadNum("Global Options", "ShowSplashScreenWhenApplicationStarts", int32_t(1)), 0);
  // Globals are reset so other tests do not see this file's values.
  MainIni = nullptr;
  ResetGlobalOptions();
  RunStatistics = {};
}

TEST_F(CommonMenuTest, ExitClosesTheWindowItBelongsTo) {
  CreateCommonMenu(Window.menuBar());
  Window.show();
  // Exit closes the window whose menu bar holds it.
  Item("Exit1")->trigger();
  EXPECT_FALSE(Window.isVisible());
}
}  // namespace

#include "frame/AboutBox.h"
#include "services/File.h"
#include "services/ProjectInfo.h"
#include "settings/RunStatistics.h"

namespace {
TEST(AboutBoxTest, ShowsTheVersionTheRunStatisticsAndTheSystem) {
  // The run statistics are saved and restored around the call, so the global is back before any
  // expectation can fail.
  const TRunStatistics Saved = RunStatistics;
  RunStatistics.RunCount = 1234;
  const std::string Text = AboutText();
  RunStatistics = Saved;
  EXPECT_NE(Text.find("Version " + ProjectInfo(piFileVersion)), std::string::npos);
  EXPECT_NE(Text.find("Runs:\t1"), std::string::npos);  // grouped as the user's settings say
  // 1234 may be split by a group separator, so the two parts "1" and "234" are looked for
  // separately.
  EXPECT_NE(Text.find("234\n"), std::string::npos);
  for (const char* Caption : {"Running time:\t", "Files read:\t", "Files written:\t", "Operating system:\t", "Kernel:\t", "Processor:\t"})
    EXPECT_NE(Text.find(Caption), std::string::npos) << Caption;
}
}  // namespace
