// The "Global Options" dialog, opened from the menu as a user opens it: every change acts while
// the dialog is still open.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "HookScope.h"
#include "services/FileFixture.h"
#include "frame/CommonMenu.h"
#include "frame/GlobalOptionsDialog.h"
#include "frame/MsgDlg.h"

namespace {
struct GlobalOptionsDialogTest : FileFixture {
  GlobalOptionsDialogTest() {
    ResetGlobalOptions();
    Window.menuBar()->addMenu("Options")->setObjectName("Options1");
    SetProgramMainWindow(&Window);
    CreateCommonMenu(Window.menuBar());
  }
  ~GlobalOptionsDialogTest() override {
    SetProgramMainWindow(nullptr);
    ResetGlobalOptions();
  }
  // Runs Steps on the dialog once it is open, then closes it as the user does.
  void WhileOpen(std::function<void(QWidget& Dialog)> Steps) {
    QTimer::singleShot(0, [Steps] {
      QWidget* Dialog = QApplication::activeModalWidget();
      ASSERT_NE(Dialog, nullptr);
      Steps(*Dialog);
      QTest::mouseClick(Dialog->findChild<QPushButton*>("ButtonClose"), Qt::LeftButton);
    });
    Window.findChild<QAction*>("GlobalOptions1")->trigger();  // returns when the dialog has closed
  }

  // A click on the box of a check box, which sits at its left.
  static void Tick(QCheckBox* Box) {
    ASSERT_NE(Box, nullptr);
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
  }

  QMainWindow Window;
  std::vector<std::pair<TGlobalOption, bool>> Changes;
  // This desktop has no quick launch: asking for its shortcut fails.
  THookScope<TSystemOptionHandler> SystemOptions{SetSystemOptionHandler, [this](TGlobalOption Option, bool On) {
                                                   Changes.emplace_back(Option, On);
                                                   return Option != goQuickLaunchIcon;
                                                 }};
};

TEST_F(GlobalOptionsDialogTest, EveryChangeActsWhileTheDialogIsOpen) {
  Window.show();
  int Added = 5;
  AddGlobalOptionsRow({"RealTimeScheduling", "Real-Time Scheduling", vsCheck, 0, 0, [&Added] { return Added; },
                       [&Added](int32_t Value) { Added = Value; }});
  GlobalOptions[goQuickLaunchIcon].Num = 0;  // as start-up finds it
  bool Opened = false;
  WhileOpen([&](QWidget& Dialog) {
    Opened = true;
    EXPECT_EQ(Dialog.windowTitle(), "Global Options");
    // One row per option, the added one last, each showing the value it has.
    for (int i = 0; i < GlobalOptionCount; ++i)
      EXPECT_NE(Dialog.findChild<QWidget*>(QString::fromStdString(GlobalOptionInfo(TGlobalOption(i)).Name)), nullptr) << i;
    auto* StartMenu = Dialog.findChild<QCheckBox*>("StartMenuIcon");
    ASSERT_TRUE(StartMenu && StartMenu->isChecked());
    Tick(StartMenu);
    EXPECT_EQ(GlobalOptions[goStartMenuIcon].Num, 0);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], std::make_pair(goStartMenuIcon, false));

    // A refused change is not shown as done.
    auto* QuickLaunch = Dialog.findChild<QCheckBox*>("QuickLaunchIcon");
    ASSERT_FALSE(QuickLaunch->isChecked());
    Tick(QuickLaunch);
    EXPECT_EQ(Changes.back(), std::make_pair(goQuickLaunchIcon, true));
    EXPECT_FALSE(QuickLaunch->isChecked());
    EXPECT_EQ(GlobalOptions[goQuickLaunchIcon].Num, 0);

    auto* Splash = Dialog.findChild<QCheckBox*>("ShowSplashScreenWhenApplicationStarts");
    Tick(Splash);
    EXPECT_EQ(Changes.back(), std::make_pair(goShowSplashScreenWhenApplicationStarts, false));

    auto* Days = Dialog.findChild<QSpinBox*>("CheckForUpdateDaysPeriod");
    ASSERT_EQ(Days->maximum(), 365);
    Days->setValue(30);
    EXPECT_EQ(GlobalOptions[goCheckForUpdateDaysPeriod].Num, 30);
    EXPECT_EQ(Changes.size(), 3u);  // the update options act at the next start

    GlobalOptions[goWindowBackgroundColor].Num = 0x0000FF;
    QTest::mouseClick(Dialog.findChild<QPushButton*>("WindowBackgroundColorSystem"), Qt::LeftButton);
    EXPECT_EQ(GlobalOptions[goWindowBackgroundColor].Num, clBtnFace);
    EXPECT_EQ(Window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

    auto* RealTime = Dialog.findChild<QCheckBox*>("RealTimeScheduling");
    ASSERT_NE(RealTime, nullptr);
    EXPECT_TRUE(RealTime->isChecked());  // bit 0 of 5
    Tick(RealTime);
    EXPECT_EQ(Added, 0);
  });
  RemoveGlobalOptionsRow("RealTimeScheduling");
  EXPECT_TRUE(Opened);
  EXPECT_EQ(GlobalOptionsRows().size(), size_t(GlobalOptionCount));
}

TEST_F(GlobalOptionsDialogTest, AColourReachesEveryWindowOfTheProgram) {
  Window.show();
  QWidget Other;
  Other.show();
  ChangeGlobalOption(goWindowBackgroundColor, 0x00336699);  // blue 0x33, green 0x66, red 0x99
  EXPECT_EQ(Window.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(Other.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
  QDialog Later;  // a window made after the change: the viewer, a dialog
  Later.show();
  EXPECT_EQ(Later.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
}
}  // namespace
