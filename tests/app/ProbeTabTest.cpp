#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "MainWindowFixture.h"
#include "VirtualEscapeKey.h"
#include "controls/DLabel.h"
#include "instruments/Probe.h"
#include "clock/Clock.h"

namespace {
struct ProbeTabTest : TMainWindowFixture {
  ProbeTabTest() {
    ShowPage(pgProbe);  // the signal sources are wired here
    Main->Common->ComboBoxInt->setEditText("25");  // a look every 40 ms of the virtual clock
  }
  ~ProbeTabTest() override { ClearProbeRecords(); }
  void ApplyToScreen() {
    QTest::mouseClick(Main->Common->ButtonApplyToScreen, Qt::LeftButton);
    ASSERT_TRUE(Main->Common->ButtonApplyToScreen->Down());
  }
  TVirtualClock Clock{1000000000, 1000};  // one pass a microsecond
  TVirtualEscapeKey Escape;
};

TEST_F(ProbeTabTest, SecondClickStopsTheRunWithApplyToScreenDown) {
  ApplyToScreen();
  int64_t StoppedAt = 0;
  WhenHandled([&] { return Clock.NowNs >= 30000000; }, [&] {  // at a look in the middle of the run
    StoppedAt = Clock.NowNs;
    QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton);
  });
  QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton);  // runs until the click above
  EXPECT_FALSE(ProbeRunning);
  EXPECT_FALSE(Main->Probe->ButtonProbe->Down());
  EXPECT_NEAR(StoppedAt, 40000000, 100000);  // the first look after 30 ms
  EXPECT_GT(ProbeRecordCount, 0);
  EXPECT_EQ(Main->Probe->LabelStatCount->Caption(), QString::number(ProbeRecordCount));
  EXPECT_EQ(Main->Probe->LabelF->Caption(), "1000000");
}

TEST_F(ProbeTabTest, EscapeStopsTheRunAtTheNextLookAndNothingElseRunsWithApplyUp) {
  Escape.Hold(500000000);
  bool Handled = false;
  WhenHandled([] { return ProbeRecordCount > 0; }, [&] { Handled = true; });  // any handling in the run
  QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton);
  EXPECT_FALSE(ProbeRunning);
  EXPECT_FALSE(Main->Probe->ButtonProbe->Down());
  EXPECT_FALSE(Handled);
  EXPECT_EQ(Main->Probe->LabelStatCount->Caption(), QString::number(ProbeRecordCount));  // the final count
  // Stopped at the look at 520 ms: 1 kHz on CTS, 100 Hz on DSR, 10 Hz on DCD, one ring end on RI.
  EXPECT_NEAR(ChangeCounts[3], 1040, 4);
  EXPECT_NEAR(ChangeCounts[2], 104, 2);
  EXPECT_NEAR(ChangeCounts[0], 10, 1);
  EXPECT_EQ(ChangeCounts[1], 1);
  EXPECT_EQ(ProbeRecordCount, ChangeCounts[3]);  // the slower edges fall on CTS edges
}

TEST_F(ProbeTabTest, PressBeforeTheRunDoesNotStopIt) {
  Escape.Tap(Clock.NowNs, Clock.NowNs + 1000);  // pressed and released before the click
  Clock.Advance(2000);
  Escape.Hold(100000000);
  QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton);
  EXPECT_GE(Clock.NowNs, 100000000);
}

TEST_F(ProbeTabTest, ClosingTheWindowEndsTheRun) {
  ApplyToScreen();
  Main->show();
  WhenHandled([&] { return Clock.NowNs >= 30000000; }, [&] { Main->close(); });
  QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton);
  EXPECT_FALSE(ProbeRunning);
  EXPECT_FALSE(Main->isVisible());
  EXPECT_GT(ProbeRecordCount, 0);
}

TEST_F(ProbeTabTest, ProbeControlsStandAtTheirPlaces) {
  const std::tuple<const char*, QRect, QString> Controls[] = {
      {"DLabel11", {8, 8, 33, 17}, "f [Hz]"},    {"LabelF", {40, 8, 49, 17}, ""},
      {"DLabel5", {96, 8, 49, 17}, "Changes"},   {"LabelStatCount", {152, 8, 81, 17}, ""},
      {"ButtonProbe", {240, 8, 73, 25}, "Run"},  {"ButtonView", {328, 8, 73, 25}, "Probe"}};
  for (const auto& [Name, Place, Text] : Controls) {
    QWidget* Widget = Find(Name);
    ASSERT_NE(Widget, nullptr) << Name;
    EXPECT_EQ(Widget->geometry(), Place) << Name;
    EXPECT_EQ(Widget->parentWidget(), Main->Sheet(pgProbe)) << Name;
    if (auto* Label = qobject_cast<TDLabel*>(Widget)) {
      EXPECT_EQ(Label->Caption(), Text) << Name;
    }
    if (auto* Push = qobject_cast<TDButton*>(Widget)) {
      EXPECT_EQ(Push->Caption(), Text) << Name;
    }
  }
  EXPECT_TRUE(Main->Probe->ButtonProbe->AutoChange());
  EXPECT_EQ(Main->Probe->ButtonProbe->Highlight(), THighlight::hlBar);
}
}  // namespace
