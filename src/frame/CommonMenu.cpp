/*
 * Adds the shared items to a window's menu and routes every click to a method of the single global
 * CommonMenu. CreateCommonMenu looks up the "File1", "Options1" and "Help1" submenus by object
 * name, adds the items, and records the owning window in Form. It also keeps the "Logging Level"
 * submenu and the update-check item in QPointers, so the click handlers can reach them later and
 * skip them once they are deleted. The update check itself is a hook set from outside; without
 * one, the item only reports that the build has none.
 */
#include "frame/CommonMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "frame/AboutBox.h"
#include "settings/CommonSettings.h"
#include "frame/ExecuteFile.h"
#include "services/Files.h"
#include "frame/GlobalOptionsDialog.h"
#include "services/Log.h"
#include "services/Msg.h"
#include "frame/MsgDlg.h"
#include "services/Params.h"
#include "services/ProjectInfo.h"
#include "frame/SoundsDialog.h"
#include "options/DIniFile.h"
#include "numeric/OutputFormat.h"

TCommonMenu CommonMenu;
namespace {
// Empty until start-up installs a check; tested before each use.
THook<void(std::function<void()> Done)> InteractiveUpdateCheck;
}  // namespace

TUpdateCheck SetInteractiveUpdateCheck(TUpdateCheck Check) { return InteractiveUpdateCheck.Set(std::move(Check)); }

std::string LocalHomepageFileName() { return ExeDir + "ReadMe/index.html"; }

namespace {
// The top-level item of that name: a submenu of a menu bar or of a pop-up menu.
QMenu* TopLevelItem(QWidget* Menu, const char* Name) {
  // Only items that carry a submenu are compared, matched by that submenu's object name.
  for (QAction* Item : Menu->actions())
    if (Item->menu() && Item->menu()->objectName() == Name) return Item->menu();
  return nullptr;
}

QAction* AddItem(QMenu* Menu, const char* Name, const QString& Caption, void (TCommonMenu::*Click)()) {
  QAction* Item = Menu->addAction(Caption);
  Item->setObjectName(Name);
  // The lambda calls the member through the global CommonMenu; making Item the context ends the
  // connection when Item is deleted.
  QObject::connect(Item, &QAction::triggered, Item, [Click] { (CommonMenu.*Click)(); });
  return Item;
}

QMenu* AddSubmenu(QMenu* Menu, const char* Name, const QString& Caption) {
  QMenu* Sub = Menu->addMenu(Caption);
  Sub->setObjectName(Name);
  // Both the submenu and its item in the parent menu carry Name, so either can be found by it.
  Sub->menuAction()->setObjectName(Name);
  return Sub;
}

void AddSeparatorWhenNotEmpty(QMenu* Menu) {
  // Keeps a separator from opening a menu that had no items yet.
  if (!Menu->actions().isEmpty()) Menu->addSeparator();
}

// "Fatal Error" -> "FatalError21": the level's name as an identifier, with the number of its kind.
QString LevelItemName(TMessageLevel Level) {
  QString Name;
  // Keeps only letters, digits and underscores, so spaces and punctuation of the level's name drop
  // out.
  for (QChar C : QString::fromStdString(MessageLevelNames(Level)))
    if (C.isLetterOrNumber() || C == '_') Name += C;
  return Name + "21";
}

// Checks the item of Level; the others lose their marks through the exclusive group.
void MarkLoggingLevel(QMenu* LoggingLevel1, TMessageLevel Level) {
  // Compares the level stored in each item's data with Level; items of other levels are left to
  // the group.
  for (QAction* Item : LoggingLevel1->actions())
    if (Item->data().toInt() == Level) Item->setChecked(true);
}

// Without a main log the menu shows mlInformation.
TMessageLevel CurrentLoggingLevel() { return MainLog ? MainLog->LoggingLevel() : mlInformation; }

void AddLoggingLevels(QMenu* LoggingLevel1) {
  // Parented to the submenu, so the group is deleted with it.
  auto* Group = new QActionGroup(LoggingLevel1);
  Group->setExclusive(true);
  // One item for each level from mlConfirmation through mlNone, in the enum's order.
  for (int i = mlConfirmation; i <= mlNone; ++i) {
    const auto Level = TMessageLevel(i);
    QAction* Item = LoggingLevel1->addAction(QString::fromStdString(MessageLevelNames(Level)));
    Item->setObjectName(LevelItemName(Level));
    Item->setData(i);  // the tag
    Item->setCheckable(true);
    Group->addAction(Item);
    // The level is captured by value, so each item sets its own level.
    QObject::connect(Item, &QAction::triggered, Item, [Level] { CommonMenu.LoggingLevelClick(Level); });
  }
  MarkLoggingLevel(LoggingLevel1, CurrentLoggingLevel());
  // The level may have changed since (the command line's Log=, a second start's): the menu shows
  // the one in force whenever it opens.
  QObject::connect(LoggingLevel1, &QMenu::aboutToShow, LoggingLevel1,
                   [LoggingLevel1] { MarkLoggingLevel(LoggingLevel1, CurrentLoggingLevel()); });
}
}  // namespace

void CreateCommonMenu(QWidget* Menu) {
  if (!Menu) return;
  QWidget* Form = Menu->window();
  // A pop-up menu is a window of its own, so its window() is itself; then, or without any window,
  // the program's main window owns the menu.
  CommonMenu.Form = Form && Form != Menu ? Form : ProgramMainWindow();

  if (QMenu* File1 = TopLevelItem(Menu, "File1")) {
    AddSeparatorWhenNotEmpty(File1);
    // Exit comes last in File1, after a separator when the menu already has items.
    AddItem(File1, "Exit1", "Exit", &TCommonMenu::Exit1Click)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  }

  if (QMenu* Options1 = TopLevelItem(Menu, "Options1")) {
    AddSeparatorWhenNotEmpty(Options1);
    AddItem(Options1, "GlobalOptions1", "Global Options...", &TCommonMenu::GlobalOptions1Click);
    AddItem(Options1, "Sounds1", "Sounds...", &TCommonMenu::Sounds1Click);
    AddItem(Options1, "ViewIniFile1", "View Options File", &TCommonMenu::ViewIniFile1Click);
    QMenu* Log1 = AddSubmenu(Options1, "Log1", "Log");
    AddItem(Log1, "ViewLogFile1", "View Log File", &TCommonMenu::ViewLogFile1Click);
    AddItem(Log1, "ViewAllLogFiles1", "View All Log Files", &TCommonMenu::ViewAllLogFiles1Click);
    // Kept so LoggingLevelClick can mark the chosen level again.
    CommonMenu.LoggingLevel1 = AddSubmenu(Log1, "LoggingLevel1", "Logging Level");
    AddLoggingLevels(CommonMenu.LoggingLevel1);
  }

  if (QMenu* Help1 = TopLevelItem(Menu, "Help1")) {
    AddSeparatorWhenNotEmpty(Help1);
    AddItem(Help1, "WebHomepage1", "Web Homepage", &TCommonMenu::WebHomepage1Click);
    // Checked once, when the menu is built; a homepage that appears later gets no item until the
    // menu is built again.
    if (FileExists(LocalHomepageFileName()))
      AddItem(Help1, "LocalHomepage1", "Local Homepage", &TCommonMenu::LocalHomepage1Click);
    AddItem(Help1, "Messages1", "View Messages...", &TCommonMenu::Messages1Click);
    AddItem(Help1, "Parameters1", "View Parameters...", &TCommonMenu::Parameters1Click);
    Help1->addSeparator();
    // Kept so the item can be disabled while a check runs.
    CommonMenu.CheckForUpdate1 = AddItem(Help1, "CheckForUpdate1", "Check For Update...", &TCommonMenu::CheckForUpdate1Click);
    AddItem(Help1, "About", "About...", &TCommonMenu::AboutClick);
  }
}

void TCommonMenu::Exit1Click() {
  // Form may be gone by now; QPointer is then null and nothing closes.
  if (Form) Form->close();
}

void TCommonMenu::GlobalOptions1Click() { OpenGlobalOptions(); }

void TCommonMenu::Sounds1Click() { OpenSoundsDialog(Form); }

void TCommonMenu::ViewIniFile1Click() { ExecuteFile(MainIniFileName); }

void TCommonMenu::ViewLogFile1Click() {
  // A main log that is not a TLog has no file name to ask for, so the default log file name is
  // opened instead.
  const auto* Log = dynamic_cast<const TLog*>(MainLog);
  ExecuteFile(Log ? Log->FileName() : MainLogFileName);
}

// Opens the log file's folder, so every log file in it can be seen.
void TCommonMenu::ViewAllLogFiles1Click() { ExecuteFile(ExtractFilePath(MainLogFileName)); }

void TCommonMenu::LoggingLevelClick(TMessageLevel Level) {
  SetMainLoggingLevel(Level);
  // Re-marks the menu so it agrees with the level just set.
  if (LoggingLevel1) MarkLoggingLevel(LoggingLevel1, Level);
}

void TCommonMenu::WebHomepage1Click() {
  // An empty web entry cannot be opened, so the user is told instead.
  if (ProjectInfo(piWeb).empty()) return ReportInformation("This build names no web homepage.");
  ExecuteFile(ProjectInfo(piWeb));
}

void TCommonMenu::LocalHomepage1Click() { ExecuteFile(LocalHomepageFileName()); }

void TCommonMenu::Messages1Click() { ShowMessageHistory(); }

void TCommonMenu::Parameters1Click() { ShowParameterHelp(); }

void TCommonMenu::CheckForUpdate1Click() {
  // The time of the last check is recorded even when this build has no check.
  LastUpdate = LocalNow();
  if (!InteractiveUpdateCheck) return ReportInformation("This build has no update check.");
  // Disabled so a second check cannot start while the first runs.
  if (CheckForUpdate1) CheckForUpdate1->setEnabled(false);
  // Done may run long after this returns, so it reaches the item through the global CommonMenu,
  // and the QPointer covers an item deleted meanwhile.
  InteractiveUpdateCheck([] {
    if (CommonMenu.CheckForUpdate1) CommonMenu.CheckForUpdate1->setEnabled(true);
  });
}

void TCommonMenu::AboutClick() { ShowAboutBox(Form); }

void TCommonMenu::RWCommon(bool Save) {
  // Without MainIni there is nothing to load from or store to.
  if (MainIni) RWCommonSettings(*MainIni, Save);
}

TRWOptions CommonSettingsHandler() {
  // CommonMenu's address identifies the handler, and the lambda forwards Save to RWCommon.
  return {&CommonMenu, [](bool Save) { CommonMenu.RWCommon(Save); }};
}
