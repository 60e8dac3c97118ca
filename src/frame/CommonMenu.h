#pragma once
// The menu items every program of this family shares, added to the top-level items "File1",
// "Options1" and "Help1" of a window's menu: "Exit"; "Global Options...", "Sounds...", "View
// Options File", "Log" with its files and "Logging Level"; "Web Homepage", "Local Homepage" (when
// the program has one), "View Messages...", "View Parameters...", "Check For Update...",
// "About...". Each item's objectName is its name (Exit1, GlobalOptions1, Debug21, ...).

#include <QPointer>
#include <functional>
#include <string>

#include "base/Hook.h"
#include "base/MessageLevel.h"

struct TRWOptions;
class QAction;
class QMenu;
class QWidget;

class TCommonMenu {
public:
  QPointer<QAction> CheckForUpdate1;  // disabled while a check runs
  QPointer<QMenu> LoggingLevel1;

  // Loads (Save false) or saves the common settings in MainIni.
  void RWCommon(bool Save);

  void Exit1Click();
  void GlobalOptions1Click();
  void Sounds1Click();
  void ViewIniFile1Click();
  void ViewLogFile1Click();
  void ViewAllLogFiles1Click();
  void LoggingLevelClick(TMessageLevel Level);
  void WebHomepage1Click();
  void LocalHomepage1Click();
  void Messages1Click();
  void Parameters1Click();
  void CheckForUpdate1Click();
  void AboutClick();

  // The window the menu belongs to: "Exit" closes it, it owns the about box.
  QPointer<QWidget> Form;
};

extern TCommonMenu CommonMenu;

// RWCommon as the handler MainIni registers right after it is made (which loads the common
// settings) and unregisters before it is freed (which stores them).
TRWOptions CommonSettingsHandler();

// Adds the common items to Menu, a menu bar or a pop-up menu; a missing top-level item is skipped.
void CreateCommonMenu(QWidget* Menu);

// The interactive update check: runs, shows its questions and messages on the user-interface
// thread, and calls Done when it has ended. Start-up installs it.
using TUpdateCheck = std::function<void(std::function<void()> Done)>;
TUpdateCheck SetInteractiveUpdateCheck(TUpdateCheck Check);  // returns the previous one

// The file "Local Homepage" opens: ExeDir + "ReadMe/index.html".
std::string LocalHomepageFileName();
