/*
 * Checks the main window on the simulated bench: its frame and tabs, where each control sits and
 * what it says, the list items, that no text is clipped, the counter-rate label, the choice of
 * device, and the Test tab's lines and monitor. Most tests use TMainWindowFixture, which builds
 * TfMain("sim") and collects error boxes in Errors and reports in Reported(). The MainWindowStart
 * tests build their own windows, so they must put back the globals they touch: the active port
 * through SetActivePortIo(nullptr), and RegionalSettings or MessageHistory. Controls are driven by
 * clicks, or by calling their handlers (Timer1Timer, ComboBoxComAddrChange, ComboBoxDeviceChange)
 * directly so that no timer has to fire.
 */
#include "app/Main.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>

#include "frame/ErrorBox.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DLabel.h"
#include "controls/DPageControl.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "port/RS232.h"
#include "port/SimBench.h"
#include "../port/RecordingPortIo.h"
#include "MainWindowFixture.h"

namespace {
using MainWindowTest = TMainWindowFixture;

TEST_F(MainWindowTest, FrameHasTheFixedClientAreaMenusAndElevenTabsInOrder) {
  EXPECT_EQ(Main->windowTitle(), "Lintavo");
  EXPECT_EQ(Main->centralWidget()->size(), QSize(631, 394));
  // Equal minimum and maximum sizes keep the window from being resized; the maximize button is
  // absent to match.
  EXPECT_EQ(Main->minimumSize(), Main->maximumSize());
  EXPECT_FALSE(Main->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Main->windowFlags() & Qt::WindowMinimizeButtonHint);
  QStringList Menus;
  for (QAction* Item : Main->menuBar()->actions()) Menus << Item->text();
  EXPECT_EQ(Menus, QStringList({"File", "Options", "Help"}));

  const TDPageControl* Pages = Main->PageControl1;
  // The object names do not all follow the captions ("TabSheetGetH" against "Get H"), so both
  // lists are checked index by index.
  const QStringList Names = {"Com", "Test", "Probe", "Generator", "GetR", "GetU", "TabSheetGetH", "GetF", "GetC", "In8", "Out8"};
  const QStringList Captions = {"Common", "Test", "Probe", "Generator", "Get R", "Get U", "Get H", "Get F", "Get C", "In 8", "Out 8"};
  ASSERT_EQ(Pages->PageCount(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(Pages->Sheet(i)->objectName(), Names[i]);
    EXPECT_EQ(Pages->Tabs()->TabText(i), Captions[i]);
    // A tab whose right edge lies past the page control's width would only be reachable by
    // scrolling the tab bar.
    EXPECT_LE(Pages->Tabs()->TabRect(i).right(), Pages->width() - 1) << "tab " << i << " hidden";
  }
}

TEST_F(MainWindowTest, FirstStartShowsTheCommonTabWithTheMonitorOff) {
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), pgCommon);
  EXPECT_FALSE(Main->Test->Timer1->isActive());
  EXPECT_FALSE(Main->Test->ButtonTimer->Down());
  // The monitor ticks every 40 ms once started; at first start it must not run.
  EXPECT_EQ(Main->Test->Timer1->interval(), 40);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, CommonAndTestControlsStandAtTheirPlacesWithTheirTexts) {
  struct TControl {
    const char* Name;
    QRect Place;
    QString Text;
  };
  // Each entry gives the object name, the geometry as x, y, width, height, and the expected text.
  // LabelFGen's text is built with the same formatting call the window uses, so the entry follows
  // whatever rate the clock reports.
  const TControl Controls[] = {
      {"DLabel34", {8, 8, 33, 21}, "Port"},
      {"ComboBoxComAddr", {40, 8, 113, 21}, "$03F8 (Com1)"},
      {"DLabel9", {160, 8, 73, 21}, "Interrupts [1/s]"},
      {"ComboBoxInt", {240, 8, 57, 21}, ""},
      {"ButtonApplyToScreen", {312, 8, 113, 25}, "Apply to Screen"},
      {"Bevel1", {6, 40, 419, 9}, ""},
      {"DLabel2", {8, 48, 33, 21}, "-U [V]"},
      {"ComboBoxUN", {56, 48, 65, 21}, "-11.5"},
      {"DLabel39", {136, 48, 65, 21}, "R Out [Ohm]"},
      {"ComboBoxROut", {216, 48, 65, 21}, "10000"},
      {"DLabel20", {8, 72, 33, 21}, "+U [V]"},
      {"ComboBoxUP", {56, 72, 65, 21}, "11.5"},
      {"Bevel7", {8, 104, 417, 9}, ""},
      {"DLabel3", {8, 120, 81, 17}, "Generator f [Hz]"},
      {"LabelFGen", {96, 120, 81, 17}, QString::fromStdString(FormatScaledInt64(0, 2, PerformanceFrequency))},
      {"ImageCom9", {248, 112, 177, 217}, ""},
      {"ImageCom25", {448, 40, 89, 273}, ""},
      {"LabelIn", {8, 8, 241, 21}, "Input To PC"},
      {"LabelOut", {272, 8, 145, 21}, "Output From PC"},
      {"ButtonDCD", {8, 32, 48, 33}, "DCD"},
      {"ButtonRI", {56, 32, 48, 33}, "RI"},
      {"ButtonDSR", {104, 32, 48, 33}, "DSR"},
      {"ButtonCTS", {152, 32, 48, 33}, "CTS"},
      {"ButtonRxD", {200, 32, 48, 33}, "RxD"},
      {"ButtonRTS", {272, 32, 48, 33}, "RTS"},
      {"ButtonDTR", {320, 32, 48, 33}, "DTR"},
      {"ButtonTxD", {368, 32, 48, 33}, "TxD"},
      {"Bevel4", {8, 72, 409, 9}, ""},
      {"ComboBoxGA", {8, 80, 65, 21}, "$3F8+3"},
      {"EditGD", {72, 80, 57, 21}, ""},
      {"ButtonGet", {136, 80, 57, 25}, "Get"},
      {"ComboBoxSA", {232, 80, 65, 21}, "$3F8+3"},
      {"ComboBoxSD", {296, 80, 57, 21}, "$00"},
      {"ButtonSet", {360, 80, 57, 25}, "Set"},
      {"Bevel6", {8, 112, 409, 9}, ""},
      {"ButtonTimer", {8, 120, 73, 25}, "Timer"},
  };
  for (const TControl& Control : Controls) {
    // Find searches the whole window, so controls of the Common and Test tabs share one table;
    // each name must be unique in the window.
    QWidget* Widget = Find(Control.Name);
    ASSERT_NE(Widget, nullptr) << Control.Name;
    EXPECT_EQ(Widget->geometry(), Control.Place) << Control.Name;
    QString Text;
    // Only the matching cast sets Text; bevels and images match none and so must expect "".
    if (auto* Label = qobject_cast<TDLabel*>(Widget)) Text = Label->Caption();
    if (auto* Push = qobject_cast<TDButton*>(Widget)) Text = Push->Caption();
    if (auto* Combo = qobject_cast<QComboBox*>(Widget)) Text = Combo->currentText();
    if (auto* Edit = qobject_cast<QLineEdit*>(Widget)) Text = Edit->text();
    EXPECT_EQ(Text, Control.Text) << Control.Name;
  }
  // AutoChange buttons toggle their down state on a click; the input buttons DCD and RxD must not.
  EXPECT_TRUE(Main->Common->ButtonApplyToScreen->AutoChange());
  EXPECT_TRUE(Main->Test->ButtonRTS->AutoChange() && Main->Test->ButtonDTR->AutoChange() && Main->Test->ButtonTxD->AutoChange());
  EXPECT_FALSE(Main->Test->ButtonDCD->AutoChange() || Main->Test->ButtonRxD->AutoChange());
}

TEST_F(MainWindowTest, ListsHoldTheirItems) {
  auto Items = [](const QComboBox* Combo) {
    QStringList Texts;
    for (int i = 0; i < Combo->count(); ++i) Texts << Combo->itemText(i);
    return Texts;
  };
  EXPECT_EQ(Items(Main->Common->ComboBoxComAddr), QStringList({"$03F8 (Com1)", "$02F8 (Com2)", "$03E8 (Com3)", "$02E8 (Com4)"}));
  EXPECT_FALSE(Main->Common->ComboBoxComAddr->isEditable());
  EXPECT_EQ(Items(Main->Common->ComboBoxInt), QStringList({"0.1", "1", "10", "25"}));
  // Numbers in the notation of the test's plain locale (how other locales write them: NumberItemsTest).
  EXPECT_EQ(Items(Main->Common->ComboBoxUN), QStringList({"-11.5"}));
  EXPECT_EQ(Items(Main->Common->ComboBoxROut), QStringList({"10000"}));
  EXPECT_EQ(Items(Main->Common->ComboBoxUP), QStringList({"11.5"}));
  // The address lists offer only "+0" items, while the current text shown in the placement table
  // is "$3F8+3", which is not among them.
  EXPECT_EQ(Items(Main->Test->ComboBoxGA), QStringList({"$3F8+0", "$2F8+0", "$3E8+0", "$2E8+0"}));
  EXPECT_EQ(Items(Main->Test->ComboBoxSA), Items(Main->Test->ComboBoxGA));
  EXPECT_EQ(Items(Main->Test->ComboBoxSD),
            QStringList({"$00", "$01", "$02", "$04", "$08", "$10", "$20", "$40", "$80", "$FF"}));
  EXPECT_EQ(Main->Test->ComboBoxGA->maxVisibleItems(), 16);
  EXPECT_TRUE(Main->Test->EditGD->isReadOnly());
}

TEST_F(MainWindowTest, NoCaptionOrTextIsClipped) {
  for (TDLabel* Label : Main->findChildren<TDLabel*>()) {
    // Room for a caption is the width less the inset on both sides, and 2 more pixels when a bevel
    // is drawn.
    const int Room = Label->width() - 2 * TDLabel::CaptionInset - (Label->BevelOuter() == TBevelCut::bvNone ? 0 : 2);
    EXPECT_LE(Label->fontMetrics().horizontalAdvance(Label->Caption()), Room) << Label->objectName().toStdString();
  }
  for (TDButton* Button : Main->findChildren<TDButton*>()) {
    QFont Bold = Button->font();  // a button that is down draws its caption in bold
    Bold.setBold(true);
    // Bold text is wider, so a caption that fits in bold also fits in the up state; 8 pixels are
    // left for the frame.
    EXPECT_LE(QFontMetrics(Bold).horizontalAdvance(Button->Caption()), Button->width() - 8)
        << Button->objectName().toStdString();
  }
  for (QComboBox* Combo : Main->findChildren<QComboBox*>()) {
    QStyleOptionComboBox Option;
    Option.initFrom(Combo);
    Option.editable = Combo->isEditable();
    // The style's edit-field rectangle leaves out the arrow, so this is the width text can use.
    const int Room = Combo->style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, Combo).width();
    for (int i = 0; i < Combo->count(); ++i)
      EXPECT_LE(Combo->fontMetrics().horizontalAdvance(Combo->itemText(i)), Room)
          << Combo->objectName().toStdString() << " " << Combo->itemText(i).toStdString();
    // The current text is checked on its own because it need not be one of the items.
    EXPECT_LE(Combo->fontMetrics().horizontalAdvance(Combo->currentText()), Room) << Combo->objectName().toStdString();
  }
}

TEST(MainWindowStart, GeneratorLabelShowsTheCounterRateInRegionalGrouping) {
  const TRegionalSettings Saved = RegionalSettings;
  // With a comma and groups of three, 1000000000 is shown as "1,000,000,000" and 1000 as "1,000".
  RegionalSettings.ThousandSeparator = ",";
  RegionalSettings.IntegerGroupSize = 3;
  const THookScope<TErrorBoxHandler> Quiet(SetErrorBoxHandler, [](const QString&) {});
  {
    // Each window lives in its own block, so the first is destroyed before the clock is replaced
    // for the second.
    TfMain Main("sim");
    EXPECT_EQ(Main.Common->LabelFGen->Caption(), "1,000,000,000");
  }
  {
    TVirtualClock Milliseconds(0, 1000000, 0);  // the fall-back to the tick count
    TfMain Main("sim");
    EXPECT_EQ(Main.Common->LabelFGen->Caption(), "1,000");
  }
  // The windows set the active port, and no fixture scope resets it here.
  SetActivePortIo(nullptr);
  RegionalSettings = Saved;
}

TEST_F(MainWindowTest, ConnectorPicturesAreLoaded) {
  // The pixmap sizes equal the widgets' geometry in the placement table, so the pictures are shown
  // unscaled.
  EXPECT_EQ(Main->Common->ImageCom9->pixmap().size(), QSize(177, 217));
  EXPECT_EQ(Main->Common->ImageCom25->pixmap().size(), QSize(89, 273));
}

TEST_F(MainWindowTest, DeviceListShowsTheBenchInUse) {
  EXPECT_EQ(Main->Common->ComboBoxDevice->currentText(), "Simulated bench");
  // The item's data is the device id passed to TfMain; the text is only its display name.
  EXPECT_EQ(Main->Common->ComboBoxDevice->currentData().toString(), "sim");
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  EXPECT_FALSE(Main->Common->ComboBoxDevice->geometry().intersects(Main->Common->ImageCom9->geometry()));
  EXPECT_FALSE(Main->Common->ComboBoxDevice->geometry().intersects(Main->Common->LabelFGen->geometry()));
}

TEST_F(MainWindowTest, DeviceThatCannotBeOpenedKeepsTheBenchAndSaysWhy) {
  Main->Common->ComboBoxDevice->addItem("/dev/ttyUSB999", "/dev/ttyUSB999");
  Main->Common->ComboBoxDevice->setCurrentIndex(Main->Common->ComboBoxDevice->count() - 1);
  // The handler is called directly, the way a change of the list would call it.
  Main->Common->ComboBoxDeviceChange();
  ASSERT_EQ(Reported().size(), 1);
  EXPECT_TRUE(Reported()[0].contains("/dev/ttyUSB999"));
  // A failed open leaves the previous device active and puts the list back on its item, with
  // exactly one report naming the path.
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  EXPECT_EQ(Main->Common->ComboBoxDevice->currentData().toString(), "sim");
}

TEST(MainWindowStart, UnknownDeviceFallsBackToTheBenchWithAMessage) {
  // Cleared by hand because no fixture scope collects the reports for this test.
  MessageHistory.clear();
  {
    // A path that is not a known device id falls back to the bench at construction.
    TfMain Main("/etc/passwd");
    EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
    EXPECT_EQ(Main.Common->ComboBoxDevice->currentData().toString(), "sim");
  }
  SetActivePortIo(nullptr);
  ASSERT_EQ(MessageHistory.size(), 1u);
  EXPECT_EQ(MessageHistory[0].MsgType, mlError);
  EXPECT_NE(MessageHistory[0].Text.find("Unknown device"), std::string::npos);
}

TEST_F(MainWindowTest, WithTheTimerDownTheLoopbackShowsCtsAtTheNextTick) {
  ShowPage(pgTest);
  QSignalSpy Ticks(Main->Test->Timer1, &QTimer::timeout);
  QTest::mouseClick(Main->Test->ButtonTimer, Qt::LeftButton);
  ASSERT_TRUE(Main->Test->Timer1->isActive());
  QTest::mouseClick(Main->Test->ButtonRTS, Qt::LeftButton);
  EXPECT_TRUE(Main->Test->ButtonRTS->Down());
  // wait(1000) returns as soon as the next 40 ms tick has been handled, so the buttons show the
  // state after one monitor read.
  ASSERT_TRUE(Ticks.wait(1000));
  EXPECT_TRUE(Main->Test->ButtonCTS->Down());
  EXPECT_FALSE(Main->Test->ButtonDSR->Down());

  QTest::mouseClick(Main->Test->ButtonDTR, Qt::LeftButton);
  QTest::mouseClick(Main->Test->ButtonTxD, Qt::LeftButton);
  ASSERT_TRUE(Ticks.wait(1000));
  // RxD is left out: it shows a delta bit that a read clears, so its state depends on which tick
  // is seen.
  for (const char* Name : {"ButtonDCD", "ButtonRI", "ButtonDSR", "ButtonCTS", "ButtonRTS", "ButtonDTR", "ButtonTxD"})
    EXPECT_TRUE(Button(Name)->Down()) << Name;

  QTest::mouseClick(Main->Test->ButtonTimer, Qt::LeftButton);
  EXPECT_FALSE(Main->Test->Timer1->isActive());
}

TEST_F(MainWindowTest, WithTheTimerUpAClickChangesOnlyItsOwnLine) {
  ShowPage(pgTest);
  QTest::mouseClick(Main->Test->ButtonRTS, Qt::LeftButton);
  // Events run for 100 ms, but with the timer stopped no monitor read updates the input buttons.
  QTest::qWait(100);
  EXPECT_TRUE(Main->Test->ButtonRTS->Down());
  EXPECT_EQ(LineState.RTS, 1);
  for (const char* Name : {"ButtonDCD", "ButtonRI", "ButtonDSR", "ButtonCTS", "ButtonRxD", "ButtonDTR", "ButtonTxD"})
    EXPECT_FALSE(Button(Name)->Down()) << Name;
  EXPECT_EQ(ActivePortIo().ReadPort(0x3FC), 0x02);  // the register holds RTS
}

TEST_F(MainWindowTest, OutputClickWritesBothRegistersWithoutReading) {
  TRecordingPortScope Recording;
  QTest::mouseClick(Main->Test->ButtonDTR, Qt::LeftButton);
  // The click writes 0x3FB before 0x3FC and reads nothing between them; DTR alone gives 0x01 in
  // 0x3FC.
  const std::vector<TPortAccess> Expected = {{'W', 0x3FB, 0x00}, {'W', 0x3FC, 0x01}};
  EXPECT_EQ(Recording.Port->Log, Expected);
  QTest::mouseClick(Main->Test->ButtonTxD, Qt::LeftButton);
  EXPECT_EQ(Recording.Port->Log.back(), (TPortAccess{'W', 0x3FC, 0x01}));
  // The TxD click changes the value written to 0x3FB from 0x00 to 0x40, and 0x3FC still carries
  // DTR's 0x01.
  EXPECT_EQ(Recording.Port->Log[2], (TPortAccess{'W', 0x3FB, 0x40}));
}

TEST_F(MainWindowTest, InputButtonsDoNothingOnClick) {
  TRecordingPortScope Recording;
  for (const char* Name : {"ButtonDCD", "ButtonRI", "ButtonDSR", "ButtonCTS", "ButtonRxD"}) {
    QTest::mouseClick(Button(Name), Qt::LeftButton);
    EXPECT_FALSE(Button(Name)->Down()) << Name;
  }
  EXPECT_TRUE(Recording.Port->Log.empty());
  // The first eight bytes of LineState must all stay zero: no line was changed.
  EXPECT_EQ(std::memcmp(&LineState, "\0\0\0\0\0\0\0\0", 8), 0);
}

TEST_F(MainWindowTest, MonitorShowsTheDeltaBitOnRxDAndFollowsThePortList) {
  ShowPage(pgTest);
  QTest::mouseClick(Main->Test->ButtonDTR, Qt::LeftButton);  // DCD rises through the plug
  // The first read after DCD rises shows the change on RxD; the second finds it already cleared.
  Main->Test->Timer1Timer();
  EXPECT_TRUE(Main->Test->ButtonRxD->Down());
  Main->Test->Timer1Timer();
  EXPECT_FALSE(Main->Test->ButtonRxD->Down());  // cleared by the read
  EXPECT_TRUE(Main->Test->ButtonDCD->Down());

  Main->Common->ComboBoxComAddr->setCurrentIndex(1);
  // Com2's base is 0x2F8, so its modem status register is 0x2F8 + 6 = 0x2FE.
  Main->Common->ComboBoxComAddrChange();
  EXPECT_EQ(ModemStatusAddress, 0x2FE);
  Main->Test->Timer1Timer();
  // The monitor also redraws the output buttons from the new port's registers, where DTR is not
  // set.
  EXPECT_FALSE(Main->Test->ButtonDTR->Down());  // Com2's own registers
}

TEST_F(MainWindowTest, TheLoopbackPlugIsOnlyOnTheTestTab) {
  ShowPage(pgTest);
  QTest::mouseClick(Main->Test->ButtonRTS, Qt::LeftButton);
  ShowPage(pgCommon);
  // Timer1Timer is called directly, so the read happens whatever page is shown; only the page
  // decides whether the plug loops RTS back to CTS.
  Main->Test->Timer1Timer();
  EXPECT_FALSE(Main->Test->ButtonCTS->Down());
  ShowPage(pgTest);
  Main->Test->Timer1Timer();
  EXPECT_TRUE(Main->Test->ButtonCTS->Down());
}
}  // namespace
