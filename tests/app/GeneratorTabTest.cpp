#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "MainWindowFixture.h"
#include "VirtualEscapeKey.h"
#include "controls/DImage.h"
#include "controls/DLabel.h"
#include "instruments/Generator.h"
#include "port/BenchCircuits.h"
#include "clock/Clock.h"

namespace {
struct GeneratorTabTest : TMainWindowFixture {
  GeneratorTabTest() {
    ShowPage(pgGenerator);  // the bench's recorder is wired here
    Main->Common->ComboBoxInt->setEditText("25");
  }
  ~GeneratorTabTest() override { GeneratorRunning = false; }
  TOutputRecorder& Recorder() { return *static_cast<TOutputRecorder*>(dynamic_cast<TSimBench&>(ActivePortIo()).Circuit()); }
  // Pixels of the preview in the window-text colour.
  int Ink() {
    const QImage& Picture = Main->Generator->ImageP->Bitmap();
    const QColor Text = Main->palette().color(QPalette::WindowText);
    int Count = 0;
    for (int y = 0; y < Picture.height(); ++y)
      for (int x = 0; x < Picture.width(); ++x) Count += Picture.pixelColor(x, y) == Text;
    return Count;
  }
  TVirtualClock Clock{1000000000, 1000};
  TVirtualEscapeKey Escape;
};

TEST_F(GeneratorTabTest, PreviewFollowsTheTypeAndTheCircuitPictureOnlyForSines) {
  Main->Generator->GenerateSignal(false);
  const int Impulse = Ink();
  EXPECT_GT(Impulse, 300);
  EXPECT_FALSE(Main->Generator->ImageGen->isVisibleTo(Main->Sheet(pgGenerator)));
  Main->Generator->ComboBoxType->setCurrentIndex(stSinePWM);
  EXPECT_TRUE(Main->Generator->ImageGen->isVisibleTo(Main->Sheet(pgGenerator)));
  EXPECT_NE(Ink(), Impulse);
  EXPECT_FALSE(Main->Generator->ImageGen->pixmap().isNull());
}

TEST_F(GeneratorTabTest, RefusedFieldKeepsThePreviewAndStartsNothing) {
  Main->Generator->ComboBoxType->setCurrentIndex(stSinePWM);
  const QImage Before = Main->Generator->ImageP->Bitmap().copy();
  Main->Generator->ComboBoxF->setEditText("abc");
  EXPECT_TRUE(Errors.isEmpty());  // marked on the field, not a box in the middle of typing
  EXPECT_TRUE(Main->Generator->ComboBoxF->toolTip().contains("abc"));
  EXPECT_EQ(Main->Generator->ImageP->Bitmap(), Before);
  QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
  EXPECT_EQ(Errors.size(), 1);
  EXPECT_FALSE(Main->Generator->ButtonRun->Down());
  EXPECT_EQ(Recorder().EdgeCount, 0u);
}

// Each keystroke redraws the preview; the texts on the way ("2", "2e", "2e-") are out of range or
// incomplete. No key may go to an error box, and the finished text is taken.
TEST_F(GeneratorTabTest, TypingAFieldKeyByKeyLosesNoKey) {
  Main->Generator->ComboBoxType->setCurrentIndex(stSinePWM);
  QLineEdit* Edit = Main->Generator->ComboBoxGC->lineEdit();
  Edit->selectAll();
  QTest::keyClicks(Edit, "2");
  EXPECT_EQ(Main->Generator->ComboBoxGC->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_FALSE(Main->Generator->ComboBoxGC->toolTip().isEmpty());
  const QImage Refused = Main->Generator->ImageP->Bitmap().copy();
  QTest::keyClicks(Edit, "e-3");
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  EXPECT_EQ(Main->Generator->ComboBoxGC->currentText(), "2e-3");
  EXPECT_TRUE(Main->Generator->ComboBoxGC->toolTip().isEmpty());
  EXPECT_NE(Main->Generator->ComboBoxGC->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_NE(Main->Generator->ImageP->Bitmap(), Refused);  // drawn for 2 mF, which smooths the 10 Hz sine
}

TEST_F(GeneratorTabTest, SecondClickStopsTheRunEvenWithARefusedField) {
  Main->Generator->ComboBoxF->setEditText("1000");
  QTest::mouseClick(Main->Common->ButtonApplyToScreen, Qt::LeftButton);
  const int64_t Start = Clock.NowNs;
  WhenHandled([&] { return Clock.NowNs - Start >= 30000000; }, [this] {  // at a look in the middle of the run
    Main->Generator->ComboBoxF->setEditText("abc");  // refused while the run lasts
    QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
  });
  QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_FALSE(Main->Generator->ButtonRun->Down());
  EXPECT_GT(Recorder().EdgeCount, 10u);
  EXPECT_TRUE(Recorder().Edges[0].DTR && Recorder().Edges[0].RTS);
  EXPECT_EQ(Main->Generator->PanelCount->Caption().toULongLong(), Recorder().EdgeCount);  // stopped at the last look
  EXPECT_TRUE(Main->Generator->PanelTime->Caption().contains('.'));
}

TEST_F(GeneratorTabTest, EscapeStopsTheRunWithApplyToScreenUp) {
  Main->Generator->ComboBoxF->setEditText("100");
  Escape.Hold(1000000000);
  QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_FALSE(Main->Generator->ButtonRun->Down());
  EXPECT_NEAR(double(Recorder().EdgeCount), 2 * 100 * 1.02, 6);  // seen at the first look after 1 s
  EXPECT_EQ(Main->Generator->PanelCount->Caption(), QString::number(Recorder().EdgeCount));  // shown at the end
}

TEST_F(GeneratorTabTest, ShortTapBetweenTwoLooksStopsTheRunAtTheNextLook) {
  Main->Generator->ComboBoxF->setEditText("100");
  const int64_t Start = Clock.NowNs;
  Escape.Tap(Start + 10000000, Start + 15000000);  // 5 ms, between the looks at 0 and 40 ms
  Escape.Hold(Start + 500000000);                   // ends the run should the tap be lost
  QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_LT(Clock.NowNs - Start, 41000000);
  EXPECT_EQ(Recorder().EdgeCount, 8u);  // toggles at 0, 5, ... 35 ms
}

TEST_F(GeneratorTabTest, SlowSignalStopsInsideItsIntervalAndTheWindowStaysAlive) {
  struct TCase {
    const char* F;
    const char* Crumb;
  };
  // 0.01 Hz: 50 s to the next toggle; Impuls 1e6:1 at 0.01 Hz: 100 s on.
  for (const TCase& Case : {TCase{"0.01", "1:1"}, TCase{"0.01", "1e6:1"}}) {
    Main->Generator->ComboBoxF->setEditText(Case.F);
    Main->Generator->ComboBoxCrumb->setEditText(Case.Crumb);
    Main->Generator->PanelCount->SetCaption("");
    LineState.DTR = LineState.RTS = 0;
    WriteOutputLines();
    const size_t Edges = Recorder().EdgeCount;
    QTest::mouseClick(Main->Common->ButtonApplyToScreen, Qt::LeftButton);
    ASSERT_TRUE(Main->Common->ButtonApplyToScreen->Down());
    TVirtualEscapeKey Key;
    const int64_t Start = Clock.NowNs;
    Key.Hold(Start + 300000000);
    int Handled = 0;
    QTimer Tick;
    QObject::connect(&Tick, &QTimer::timeout, [&] { ++Handled; });
    Tick.start(0);  // handled at every look with "Apply to Screen" down
    QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
    EXPECT_FALSE(GeneratorRunning);
    EXPECT_LT(Clock.NowNs - Start, 341000000) << Case.Crumb;
    EXPECT_GT(Handled, 2) << Case.Crumb;
    EXPECT_EQ(Recorder().EdgeCount - Edges, 1u) << Case.Crumb;  // the first toggle only
    EXPECT_EQ(Main->Generator->PanelCount->Caption(), "1") << Case.Crumb;
    QTest::mouseClick(Main->Common->ButtonApplyToScreen, Qt::LeftButton);
  }
}

TEST_F(GeneratorTabTest, NothingToPlayIsSaidAndNothingRuns) {
  Main->Generator->ComboBoxType->setCurrentIndex(stSinePFM);
  Main->Common->ComboBoxUP->setEditText("0");
  Main->Common->ComboBoxUN->setEditText("0");
  QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_FALSE(Main->Generator->ButtonRun->Down());
  ASSERT_EQ(Reported().size(), 1);
  EXPECT_TRUE(Reported()[0].contains("no change"));
  Main->Generator->ComboBoxF->setEditText("300000000");  // T rounds to 0 even at 1 GHz: nothing at all
  QTest::mouseClick(Main->Generator->ButtonRun, Qt::LeftButton);
  EXPECT_EQ(Reported().size(), 1);
  EXPECT_EQ(Recorder().EdgeCount, 0u);
}

TEST_F(GeneratorTabTest, KeysTypedDuringACharacterAreKeyedAfterItWithALetterGap) {
  Main->Generator->ButtonMorse->setFocus();
  QApplication::postEvent(Main->Generator->ButtonMorse, new QKeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, "t"));
  QTest::keyClick(Main->Generator->ButtonMorse, Qt::Key_E, Qt::NoModifier);
  const auto& Edges = Recorder().Edges;
  ASSERT_EQ(Edges.size(), 4u);  // E's dot, then T's dash
  EXPECT_EQ((Edges[1].Ns - Edges[0].Ns) / 1000000, 150);
  EXPECT_EQ((Edges[3].Ns - Edges[2].Ns) / 1000000, 450);
  EXPECT_EQ((Edges[2].Ns - Edges[1].Ns) / 1000000, 900);  // "E T", not "A"
  EXPECT_FALSE(Edges[3].DTR);
  EXPECT_FALSE(Main->Test->ButtonDTR->Down());
}
// Closing the window while a character is keyed ends the keying with that character: the keys
// still queued are not keyed behind a closed window.
TEST_F(GeneratorTabTest, ClosingTheWindowDropsTheKeysStillQueued) {
  Main->show();
  Main->Generator->ButtonMorse->setFocus();
  QApplication::postEvent(Main->Generator->ButtonMorse, new QKeyEvent(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "000"));
  WhenHandled([] { return true; }, [&] { Main->close(); });  // closed during the first dot of "e"
  QTest::keyClick(Main->Generator->ButtonMorse, Qt::Key_E, Qt::NoModifier);
  EXPECT_FALSE(Main->isVisible());
  EXPECT_EQ(Recorder().Edges.size(), 2u);  // E's dot only
  EXPECT_FALSE(LineState.DTR);
}
}  // namespace
