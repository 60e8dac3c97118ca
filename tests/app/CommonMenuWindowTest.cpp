// The main window wired up with the common menu, as the program starts it.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "MainWindowFixture.h"
#include "frame/FormMenu.h"
#include "frame/MenuLook.h"

namespace {
using CommonMenuWindow = TMainWindowFixture;

TEST_F(CommonMenuWindow, TheMainWindowsMenusGetTheCommonItemsAndTheirDrawing) {
  // Adds the common menu items to the main window; each one is then found by its object name.
  SetupFormMenu(Main.get());
  for (const char* Name : {"Exit1", "GlobalOptions1", "Sounds1", "ViewIniFile1", "ViewLogFile1", "ViewAllLogFiles1",
                           "Information21", "WebHomepage1", "Messages1", "Parameters1", "CheckForUpdate1", "About"})
    EXPECT_NE(Find<QAction>(Name), nullptr) << Name;
  // File1 holds exactly one action.
  EXPECT_EQ(Main->File1->actions().size(), 1);
  // The Options menu is drawn with TMenuItemStyle and uses the menu bar's font.
  EXPECT_NE(dynamic_cast<TMenuItemStyle*>(Main->Options1->style()), nullptr);
  EXPECT_EQ(Main->Options1->font(), Main->menuBar()->font());
  Main->show();
  // Triggering Exit closes the main window, so it is no longer visible.
  Find<QAction>("Exit1")->trigger();
  EXPECT_FALSE(Main->isVisible());
}
}  // namespace
