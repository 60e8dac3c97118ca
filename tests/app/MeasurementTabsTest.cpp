#include <gtest/gtest.h>

#include <QComboBox>

#include "../port/RecordingPortIo.h"
#include "MainWindowFixture.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "port/BenchCircuits.h"
#include "port/Clock.h"

namespace {
struct MeasurementTabsTest : TMainWindowFixture {
  template <typename T>
  T& Circuit() {
    return *dynamic_cast<T*>(dynamic_cast<TSimBench&>(ActivePortIo()).Circuit());
  }
  static double Number(const TDEdit* Edit) { return Edit->text().section(';', 0, 0).toDouble(); }
  static bool Red(const TDEdit* Edit) { return Edit->palette().color(QPalette::Base) == QColor(Qt::red); }
  TVirtualClock Clock{1000000000, 1000};
};

TEST_F(MeasurementTabsTest, GetRShowsTheBenchResistorAndTurnsRedWithoutIt) {
  ShowPage(pgGetR);
  QTest::mouseClick(Main->ButtonGetR, Qt::LeftButton);
  EXPECT_NEAR(Number(Main->EditRR), Circuit<TRcCharger>().R, Circuit<TRcCharger>().R * 1e-4);
  EXPECT_NEAR(Number(Main->EditRT), 0.0898, 0.001);
  EXPECT_FALSE(Red(Main->EditRR));
  ShowPage(pgCommon);  // nothing wired there
  QTest::mouseClick(Main->ButtonGetR, Qt::LeftButton);
  EXPECT_TRUE(Red(Main->EditRR));
  EXPECT_GT(Number(Main->EditRT), 2.0);
  Main->ComboBoxRU->setEditText("20");  // above the line voltage: no logarithm
  const QString Before = Main->EditRR->text();
  QTest::mouseClick(Main->ButtonGetR, Qt::LeftButton);
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].contains("ln(1 - U / +U)"));
  EXPECT_EQ(Main->EditRR->text(), Before);
  EXPECT_FALSE(LineState.RTS);
}

TEST_F(MeasurementTabsTest, GetCShowsTheBenchCapacitor) {
  ShowPage(pgGetC);
  QTest::mouseClick(Main->ButtonRunC, Qt::LeftButton);
  EXPECT_NEAR(Number(Main->EditGetC), Circuit<TOscillator>().C, Circuit<TOscillator>().C * 0.006);
}

TEST_F(MeasurementTabsTest, GetUShowsTheFourVoltagesAndGetHTheTransistor) {
  ShowPage(pgGetU);
  QTest::mouseClick(Main->ButtonRunU, Qt::LeftButton);
  const TRampComparators& Bench = Circuit<TRampComparators>();
  EXPECT_NEAR(Number(Main->EditUCTS), Bench.UCTS, 0.002);
  EXPECT_NEAR(Number(Main->EditUDSR), Bench.UDSR, 0.002);
  EXPECT_NEAR(Number(Main->EditURI), Bench.URI, 0.002);
  EXPECT_NEAR(Number(Main->EditUDCD), Bench.UDCD, 0.002);
  EXPECT_NEAR(Number(Main->EditIC), 0.003, 0.00001);
  EXPECT_NEAR(Number(Main->EditIB), 0.00006, 0.0000005);
  EXPECT_NEAR(Number(Main->EditH21E), 50, 0.5);
  QTest::mouseClick(Main->ButtonClearU, Qt::LeftButton);
  EXPECT_FALSE(Red(Main->EditUCTS));  // no input lies above the ramp's start

  ShowPage(pgCommon);  // without the circuit: UMax and 0 everywhere
  QTest::mouseClick(Main->ButtonRunU, Qt::LeftButton);
  EXPECT_EQ(Main->EditUDCD->text(), "7.5; 0");
  EXPECT_TRUE(Main->EditH21E->text().isEmpty());  // IB = 0
}

TEST_F(MeasurementTabsTest, GetFShowsTheFourFrequencies) {
  ShowPage(pgGetF);
  QTest::mouseClick(Main->ButtonRunF, Qt::LeftButton);
  EXPECT_NEAR(Number(Main->EditFDCD), 1000, 1);
  EXPECT_NEAR(Number(Main->EditFRI), 50, 1);
  EXPECT_NEAR(Number(Main->EditFDSR), 330, 1);
  EXPECT_NEAR(Number(Main->EditFCTS), 7, 0.6);
  EXPECT_NEAR(Number(Main->EditF2), 1e6, 1e3);
}

TEST_F(MeasurementTabsTest, EightBitTransfers) {
  ShowPage(pgOut8);
  QTest::mouseClick(Main->ButtonRunOut8, Qt::LeftButton);
  const auto& Bits = Circuit<TSerialInRegister>().Bits;
  ASSERT_GE(Bits.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(Bits.begin(), Bits.begin() + 16),
            (std::vector<uint8_t>{0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));  // 170 then zeros
  EXPECT_NEAR(Main->EditOut8f->text().toDouble(), 3333, 60);
  ShowPage(pgIn8);
  QTest::mouseClick(Main->ButtonRunIn8, Qt::LeftButton);
  QTest::mouseClick(Main->ButtonRunIn8, Qt::LeftButton);  // a second run adds its line after the first
  const QStringList Lines = Main->MemoI->toPlainText().split('\n');
  ASSERT_EQ(Lines.size(), 2);
  EXPECT_TRUE(Lines[0].endsWith(": 165"));
  EXPECT_TRUE(Lines[1].endsWith(": 165"));
  QTest::mouseClick(Main->ButtonClearIn8, Qt::LeftButton);
  EXPECT_FALSE(LineState.DTR || LineState.RTS);
}

TEST_F(MeasurementTabsTest, RefusedFieldTextsSwitchNoLine) {
  TRecordingPortScope Recording;
  const std::pair<QComboBox*, TDButton*> Cases[] = {{Main->ComboBoxRU, Main->ButtonGetR},
                                                    {Main->ComboBoxCR, Main->ButtonRunC},
                                                    {Main->ComboBoxOData, Main->ButtonRunOut8},
                                                    {Main->ComboBoxOClock, Main->ButtonRunOut8},
                                                    {Main->ComboBox3, Main->ButtonRunIn8}};
  for (const auto& [Field, Button] : Cases) {
    Field->setEditText("abc");
    QTest::mouseClick(Button, Qt::LeftButton);
  }
  EXPECT_EQ(Errors.size(), 5);
  for (const TPortAccess& Access : Recording.Port->Log) EXPECT_NE(Access.Kind, 'W');
}
}  // namespace
