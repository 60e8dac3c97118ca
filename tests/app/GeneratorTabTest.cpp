#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "MainWindowFixture.h"
#include "app/EscapeKey.h"
#include "controls/DImage.h"
#include "controls/DLabel.h"
#include "instruments/Generator.h"
#include "port/BenchCircuits.h"
#include "port/Clock.h"

namespace {
struct GeneratorTabTest : TMainWindowFixture {
  GeneratorTabTest() {
    ShowPage(pgGenerator);  // the bench's recorder is wired here
    Main->ComboBoxInt->setEditText("25");
  }
  ~GeneratorTabTest() override {
    SetEscapeQuery(nullptr);
    ClearEscape();
    GeneratorRunning = false;
  }
  TOutputRecorder& Recorder() { return *static_cast<TOutputRecorder*>(dynamic_cast<TSimBench&>(ActivePortIo()).Circuit()); }
  // Pixels of the preview in the window-text colour.
  int Ink() {
    const QImage& Picture = Main->ImageP->Bitmap();
    const QColor Text = Main->palette().color(QPalette::WindowText);
    int Count = 0;
    for (int y = 0; y < Picture.height(); ++y)
      for (int x = 0; x < Picture.width(); ++x) Count += Picture.pixelColor(x, y) == Text;
    return Count;
  }
  TVirtualClock Clock{1000000000, 1000};
};

TEST_F(GeneratorTabTest, PreviewFollowsTheTypeAndTheCircuitPictureOnlyForSines) {
  Main->GenerateSignal(false);
  const int Impulse = Ink();
  EXPECT_GT(Impulse, 300);
  EXPECT_FALSE(Main->ImageGen->isVisibleTo(Main->Sheet(pgGenerator)));
  Main->ComboBoxType->setCurrentIndex(stSinePWM);
  EXPECT_TRUE(Main->ImageGen->isVisibleTo(Main->Sheet(pgGenerator)));
  EXPECT_NE(Ink(), Impulse);
  EXPECT_FALSE(Main->ImageGen->pixmap().isNull());
}

TEST_F(GeneratorTabTest, RefusedFieldKeepsThePreviewAndStartsNothing) {
  Main->ComboBoxType->setCurrentIndex(stSinePWM);
  const QImage Before = Main->ImageP->Bitmap().copy();
  Main->ComboBoxF->setEditText("abc");
  EXPECT_EQ(Errors.size(), 1);
  EXPECT_EQ(Main->ImageP->Bitmap(), Before);
  QTest::mouseClick(Main->ButtonRun, Qt::LeftButton);
  EXPECT_EQ(Errors.size(), 2);
  EXPECT_FALSE(Main->ButtonRun->Down());
  EXPECT_EQ(Recorder().EdgeCount, 0u);
}

TEST_F(GeneratorTabTest, SecondClickStopsTheRunEvenWithARefusedField) {
  Main->ComboBoxF->setEditText("1000");
  QTest::mouseClick(Main->ButtonApplyToScreen, Qt::LeftButton);
  QTimer::singleShot(30, [this] {
    Main->ComboBoxF->setEditText("abc");  // refused while the run lasts
    QTest::mouseClick(Main->ButtonRun, Qt::LeftButton);
  });
  QTest::mouseClick(Main->ButtonRun, Qt::LeftButton);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_FALSE(Main->ButtonRun->Down());
  EXPECT_GT(Recorder().EdgeCount, 10u);
  EXPECT_TRUE(Recorder().Edges[0].DTR && Recorder().Edges[0].RTS);
  EXPECT_EQ(Main->PanelCount->Caption().toULongLong(), Recorder().EdgeCount);  // stopped at the last look
  EXPECT_TRUE(Main->PanelTime->Caption().contains('.'));
}

TEST_F(GeneratorTabTest, EscapeStopsTheRunWithApplyToScreenUp) {
  Main->ComboBoxF->setEditText("100");
  SetEscapeQuery([this] { return Clock.NowNs >= 1000000000; });
  QTest::mouseClick(Main->ButtonRun, Qt::LeftButton);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_FALSE(Main->ButtonRun->Down());
  EXPECT_NEAR(double(Recorder().EdgeCount), 2 * 100 * 1.02, 6);  // seen at the first look after 1 s
  EXPECT_TRUE(Main->PanelCount->Caption().isEmpty());
}

TEST_F(GeneratorTabTest, NothingToPlayIsSaidAndNothingRuns) {
  Main->ComboBoxType->setCurrentIndex(stSinePFM);
  Main->ComboBoxUP->setEditText("0");
  Main->ComboBoxUN->setEditText("0");
  QTest::mouseClick(Main->ButtonRun, Qt::LeftButton);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_FALSE(Main->ButtonRun->Down());
  ASSERT_EQ(Reported().size(), 1);
  EXPECT_TRUE(Reported()[0].contains("no change"));
  Main->ComboBoxF->setEditText("300000000");  // T rounds to 0 even at 1 GHz: nothing at all
  QTest::mouseClick(Main->ButtonRun, Qt::LeftButton);
  EXPECT_EQ(Reported().size(), 1);
  EXPECT_EQ(Recorder().EdgeCount, 0u);
}

TEST_F(GeneratorTabTest, KeysTypedDuringACharacterAreKeyedAfterItWithALetterGap) {
  Main->ButtonMorse->setFocus();
  QApplication::postEvent(Main->ButtonMorse, new QKeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, "t"));
  QTest::keyClick(Main->ButtonMorse, Qt::Key_E, Qt::NoModifier);
  const auto& Edges = Recorder().Edges;
  ASSERT_EQ(Edges.size(), 4u);  // E's dot, then T's dash
  EXPECT_EQ((Edges[1].Ns - Edges[0].Ns) / 1000000, 150);
  EXPECT_EQ((Edges[3].Ns - Edges[2].Ns) / 1000000, 450);
  EXPECT_EQ((Edges[2].Ns - Edges[1].Ns) / 1000000, 900);  // "E T", not "A"
  EXPECT_FALSE(Edges[3].DTR);
  EXPECT_FALSE(Main->ButtonDTR->Down());
}
}  // namespace
