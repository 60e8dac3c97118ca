/*
 * Drives the measurement tabs of the main window against a simulated bench. Each test shows a
 * page, which wires that page's circuit to the port, clicks the tab's run button and compares the
 * tab's fields with the circuit's parts. Circuit<T> reaches that circuit through the active port.
 * Number reads a field's first value, and Red tells whether a field shows its error colour.
 * Showing pgCommon leaves nothing wired, which lets each tab be checked with no circuit connected.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>

#include "../port/RecordingPortIo.h"
#include "MainWindowFixture.h"
#include "VirtualEscapeKey.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "instruments/Measurements.h"
#include "port/BenchCircuits.h"
#include "clock/Clock.h"

namespace {
struct MeasurementTabsTest : TMainWindowFixture {
  TBenchPartsScope BuiltParts;
  // Opens Page with the bench built from Parts.
  void Wire(TMainPage Page, const TBenchParts& Parts) {
    // Going through pgCommon before Page enters Page afresh on every call, also when a loop wires
    // the same page again, so the new parts take effect.
    SetBenchParts(Parts);
    ShowPage(pgCommon);
    ShowPage(Page);
  }
  template <typename T>
  T& Circuit() {
    // The active port must be a TSimBench and its circuit a T, so this is called only while a page
    // wiring a T is shown.
    return *dynamic_cast<T*>(dynamic_cast<TSimBench&>(ActivePortIo()).Circuit());
  }
  // Takes the text before the first ';' and parses it, so "7.5; 0" reads as 7.5; a text that does
  // not parse reads as 0.
  static double Number(const TDEdit* Edit) { return Edit->text().section(';', 0, 0).toDouble(); }
  // Pure red as the base colour is how a field marks a value it could not measure.
  static bool Red(const TDEdit* Edit) { return Edit->palette().color(QPalette::Base) == QColor(Qt::red); }
  // Clock.NowNs is the virtual time in nanoseconds that the In8 test measures its stops from.
  TVirtualClock Clock{1000000000, 1000};
};

TEST_F(MeasurementTabsTest, GetRShowsTheBenchResistorAndTurnsRedWithoutIt) {
  ShowPage(pgGetR);
  QTest::mouseClick(Main->GetR->ButtonGetR, Qt::LeftButton);
  EXPECT_NEAR(Number(Main->GetR->EditRR), Circuit<TRcCharger>().Parts.R, Circuit<TRcCharger>().Parts.R * 1e-4);
  EXPECT_NEAR(Number(Main->GetR->EditRT), 0.0898, 0.001);
  EXPECT_FALSE(Red(Main->GetR->EditRR));
  ShowPage(pgCommon);  // nothing wired there
  QTest::mouseClick(Main->GetR->ButtonGetR, Qt::LeftButton);
  EXPECT_TRUE(Red(Main->GetR->EditRR));
  // With no capacitor to charge, the measured time runs past 2 s and the resistance field turns
  // red.
  EXPECT_GT(Number(Main->GetR->EditRT), 2.0);
  Main->GetR->ComboBoxRU->setEditText("20");  // above the line voltage: no logarithm
  const QString Before = Main->GetR->EditRR->text();
  QTest::mouseClick(Main->GetR->ButtonGetR, Qt::LeftButton);
  // Exactly one error box, naming the logarithm that cannot be taken; the resistance keeps its
  // earlier text.
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].contains("ln(1 - U / +U)"));
  EXPECT_EQ(Main->GetR->EditRR->text(), Before);
  EXPECT_FALSE(LineState.RTS);
}

TEST_F(MeasurementTabsTest, GetCShowsTheBenchCapacitorAndNothingWithoutIt) {
  ShowPage(pgGetR);  // Get R leaves RTS off; the oscillator has its own supply
  QTest::mouseClick(Main->GetR->ButtonGetR, Qt::LeftButton);
  ShowPage(pgGetC);
  QTest::mouseClick(Main->GetC->ButtonRunC, Qt::LeftButton);
  EXPECT_NEAR(Number(Main->GetC->EditGetC), Circuit<TOscillator>().Parts.C, Circuit<TOscillator>().Parts.C * 1e-5);
  ShowPage(pgCommon);  // no edge, no period
  QTest::mouseClick(Main->GetC->ButtonRunC, Qt::LeftButton);
  EXPECT_TRUE(Main->GetC->EditGetC->text().isEmpty());
}

TEST_F(MeasurementTabsTest, GetUShowsTheFourVoltagesAndGetHTheTransistor) {
  ShowPage(pgGetU);
  QTest::mouseClick(Main->GetU->ButtonRunU, Qt::LeftButton);
  const TRampParts& Bench = Circuit<TRampComparators>().Parts;
  EXPECT_NEAR(Number(Main->GetU->EditUCTS), Bench.UCTS, 0.002);
  EXPECT_NEAR(Number(Main->GetU->EditUDSR), Bench.UDSR, 0.002);
  EXPECT_NEAR(Number(Main->GetU->EditURI), Bench.URI, 0.002);
  EXPECT_NEAR(Number(Main->GetU->EditUDCD), Bench.UDCD, 0.002);
  // The Get H fields are filled by the same Get U click, from the four voltages just measured.
  EXPECT_NEAR(Number(Main->GetH->EditIC), 0.003, 0.00001);
  EXPECT_NEAR(Number(Main->GetH->EditIB), 0.00006, 0.0000005);
  EXPECT_NEAR(Number(Main->GetH->EditH21E), 50, 0.5);
  QTest::mouseClick(Main->GetU->ButtonClearU, Qt::LeftButton);
  EXPECT_FALSE(Red(Main->GetU->EditUCTS));  // no input lies above the ramp's start

  ShowPage(pgCommon);  // without the circuit: UMax and 0 everywhere
  QTest::mouseClick(Main->GetU->ButtonRunU, Qt::LeftButton);
  // The defaults of the voltage fields give 7.5 for UMax, paired with a reading of 0.
  EXPECT_EQ(Main->GetU->EditUDCD->text(), "7.5; 0");
  EXPECT_TRUE(Main->GetH->EditH21E->text().isEmpty());  // IB = 0
}

TEST_F(MeasurementTabsTest, GetFShowsTheFourFrequencies) {
  ShowPage(pgGetF);
  QTest::mouseClick(Main->GetF->ButtonRunF, Qt::LeftButton);
  EXPECT_NEAR(Number(Main->GetF->EditFDCD), 1000, 1);
  EXPECT_NEAR(Number(Main->GetF->EditFRI), 50, 1);
  EXPECT_NEAR(Number(Main->GetF->EditFDSR), 330, 1);
  EXPECT_NEAR(Number(Main->GetF->EditFCTS), 7, 0.6);
  EXPECT_NEAR(Number(Main->GetF->EditF2), 1e6, 1e3);
}

TEST_F(MeasurementTabsTest, EightBitTransfers) {
  ShowPage(pgOut8);
  QTest::mouseClick(Main->Out8->ButtonRunOut8, Qt::LeftButton);
  const auto& Bits = Circuit<TSerialInRegister>().Bits;
  ASSERT_GE(Bits.size(), 16u);
  // 170 is 10101010 in binary, so its bits go out lowest first as 0,1,0,1,0,1,0,1, and the next
  // eight are zeros.
  EXPECT_EQ(std::vector<uint8_t>(Bits.begin(), Bits.begin() + 16),
            (std::vector<uint8_t>{0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));  // 170 then zeros
  EXPECT_NEAR(Main->Out8->EditOut8f->text().toDouble(), 3333, 60);
  ShowPage(pgIn8);
  QTest::mouseClick(Main->In8->ButtonRunIn8, Qt::LeftButton);
  QTest::mouseClick(Main->In8->ButtonRunIn8, Qt::LeftButton);  // a second run adds its line after the first
  const QStringList Lines = Main->In8->MemoI->toPlainText().split('\n');
  ASSERT_EQ(Lines.size(), 3);  // each line ends with its break
  EXPECT_EQ(Lines[2], "");
  // Both runs read 165, so each line ends with that value after its own prefix.
  EXPECT_TRUE(Lines[0].endsWith(": 165"));
  EXPECT_TRUE(Lines[1].endsWith(": 165"));
  QTest::mouseClick(Main->In8->ButtonClearIn8, Qt::LeftButton);
  // Clearing the In8 tab leaves both DTR and RTS low.
  EXPECT_FALSE(LineState.DTR || LineState.RTS);
}

// Bench parts unlike the fields' defaults, typed into the fields: a handler that ignored one of its
// fields would miss the bench's values.
TEST_F(MeasurementTabsTest, GetRFollowsItsFieldsAndTheLineVoltage) {
  struct TCase {
    TRcChargerParts Part;
    double High;
    const char *U, *C, *LineHigh;
  };
  // Each case gives the charger's R, C and threshold U, the line's high voltage, and the same
  // values as the texts typed into the fields.
  const TCase Cases[] = {{{10e3, 100e-9, 1.5}, 5, "1.5", "100e-9", "5"},
                         {{2.2e6, 47e-9, 3}, 12, "3", "47e-9", "12"},
                         {{1e3, 1e-3, 0.8}, 9, "0.8", "1e-3", "9"}};
  for (const TCase& Case : Cases) {
    TBenchParts Parts;
    Parts.GetR = Case.Part;
    Parts.LineHigh = Case.High;
    // The line is symmetric, and its low side is typed into ComboBoxUN to match.
    Parts.LineLow = -Case.High;
    Wire(pgGetR, Parts);
    Main->GetR->ComboBoxRU->setEditText(Case.U);
    Main->GetR->ComboBoxRC->setEditText(Case.C);
    Main->Common->ComboBoxUP->setEditText(Case.LineHigh);
    Main->Common->ComboBoxUN->setEditText(QString::number(-Case.High));
    QTest::mouseClick(Main->GetR->ButtonGetR, Qt::LeftButton);
    // The charging time to U from the high level; for the first case 10e3 * 100e-9 * ln(5 / 3.5) =
    // 1e-3 * 0.3567, about 357 us.
    const double T = Case.Part.R * Case.Part.C * std::log(Case.High / (Case.High - Case.Part.U));
    EXPECT_NEAR(Number(Main->GetR->EditRT), T, 2e-6) << Case.U;  // a pass or two of the loop
    EXPECT_NEAR(Number(Main->GetR->EditRR), Case.Part.R, Case.Part.R * 0.005) << Case.U;
    EXPECT_FALSE(Red(Main->GetR->EditRR));
  }
}

TEST_F(MeasurementTabsTest, GetCFollowsR2) {
  // Each R2 text matches the oscillator's resistor, so the capacitance read back is the
  // oscillator's C only when the handler uses the typed R2.
  const std::pair<TOscillatorParts, const char*> Cases[] = {
      {{10e3, 1e-9}, "10e3"}, {{1e6, 1e-6}, "1e6"}, {{220e3, 4.7e-9}, "220e3"}};
  for (const auto& [Part, R2] : Cases) {
    TBenchParts Parts;
    Parts.GetC = Part;
    Wire(pgGetC, Parts);
    Main->GetC->ComboBoxCR->setEditText(R2);
    QTest::mouseClick(Main->GetC->ButtonRunC, Qt::LeftButton);
    EXPECT_NEAR(Number(Main->GetC->EditGetC), Part.C, Part.C * 1e-4) << R2;
  }
}

TEST_F(MeasurementTabsTest, GetUAndGetHFollowTheirFields) {
  struct TCase {
    TRampParts Part;
    const char *UMax, *UMin, *C, *R, *RC, *RB;
  };
  const TCase Cases[] = {
      {{5, -5, 47e3, 220e-9, 4, 0.75, 0.1, 2.2, 2200, 47000}, "5", "-5", "220e-9", "47e3", "2200", "47e3"},
      {{12, -3, 1e6, 10e-9, 9, 4, 1.5, 0.8, 470, 100e3}, "12", "-3", "10e-9", "1e6", "470", "100e3"}};
  for (const TCase& Case : Cases) {
    TBenchParts Parts;
    Parts.GetU = Case.Part;
    Wire(pgGetU, Parts);
    Main->GetU->ComboBoxUMax->setEditText(Case.UMax);
    Main->GetU->ComboBoxUMin->setEditText(Case.UMin);
    Main->GetU->ComboBoxUC->setEditText(Case.C);
    Main->GetU->ComboBoxUR->setEditText(Case.R);
    Main->GetH->ComboBoxURC->setEditText(Case.RC);
    Main->GetH->ComboBoxURB->setEditText(Case.RB);
    QTest::mouseClick(Main->GetU->ButtonRunU, Qt::LeftButton);
    const TRampParts& P = Case.Part;
    EXPECT_NEAR(Number(Main->GetU->EditUCTS), P.UCTS, 0.003) << Case.UMax;
    EXPECT_NEAR(Number(Main->GetU->EditUDSR), P.UDSR, 0.003) << Case.UMax;
    EXPECT_NEAR(Number(Main->GetU->EditURI), P.URI, 0.003) << Case.UMax;
    EXPECT_NEAR(Number(Main->GetU->EditUDCD), P.UDCD, 0.003) << Case.UMax;
    // The transistor's currents follow from the voltage drops across RC and RB; for example a 1 V
    // drop across RC = 1000 gives IC = 1 mA.
    const double IC = (P.UCTS - P.UDCD) / P.RC, IB = (P.UDSR - P.URI) / P.RB;
    EXPECT_NEAR(Number(Main->GetH->EditIC), IC, IC * 0.005) << Case.UMax;
    EXPECT_NEAR(Number(Main->GetH->EditIB), IB, IB * 0.01) << Case.UMax;
    // The 1.5% allowed for h21e covers the 0.5% of IC and the 1% of IB together.
    EXPECT_NEAR(Number(Main->GetH->EditH21E), IC / IB, IC / IB * 0.015) << Case.UMax;
  }
}

// Get F counts the edges in its two-second window, the first one included, and a line already
// counting when a later line restarts the window keeps one: up to two edges more than f makes.
TEST_F(MeasurementTabsTest, GetFFollowsTheSources) {
  const TSignalSourceSettings Cases[] = {{20000, 0, 333, false, 1}, {1, 7000, 0, false, 20000}};
  for (const TSignalSourceSettings& Case : Cases) {
    TBenchParts Parts;
    Parts.GetF = Case;
    Wire(pgGetF, Parts);
    QTest::mouseClick(Main->GetF->ButtonRunF, Qt::LeftButton);
    const std::pair<TDEdit*, double> Lines[] = {
        {Main->GetF->EditFDCD, Case.DcdHz}, {Main->GetF->EditFRI, Case.RiHz}, {Main->GetF->EditFDSR, Case.DsrHz}, {Main->GetF->EditFCTS, Case.CtsHz}};
    for (const auto& [Edit, Hz] : Lines) {
      // Too few edges are not allowed beyond rounding: the count may only fall short of Hz by one
      // part in 1e5.
      EXPECT_GE(Number(Edit), Hz * (1 - 1e-5)) << Edit->objectName().toStdString() << " " << Hz;
      // Two extra edges in the two-second window add at most 1 Hz, hence the Hz + 1.0001 bound.
      EXPECT_LE(Number(Edit), Hz + 1.0001) << Edit->objectName().toStdString() << " " << Hz;
    }
  }
}

TEST_F(MeasurementTabsTest, In8AtOneHertzStopsInsideItsFrame) {
  ShowPage(pgIn8);
  // At 1 Hz the 16 s frame is far longer than either stop below, so no run reaches a whole byte.
  Main->In8->ComboBox3->setEditText("1");  // a frame of 16 s
  TVirtualEscapeKey Escape;
  const std::pair<int64_t, QString> Cases[] = {{2500000000, "1"},  // two whole steps in 2 s
                                               {500000000, ""}};   // inside the first step: no rate
  for (const auto& [StopAt, Rate] : Cases) {
    const int64_t Start = Clock.NowNs;
    // The key goes down StopAt after this run's start and comes up 1000 ns later.
    Escape.Tap(Start + StopAt, Start + StopAt + 1000);
    QTest::mouseClick(Main->In8->ButtonRunIn8, Qt::LeftButton);
    EXPECT_FALSE(In8Running);
    // The run must notice the key and end within 41 ms of virtual time after it goes down.
    EXPECT_LT(Clock.NowNs - Start, StopAt + 41000000);
    EXPECT_TRUE(Main->In8->MemoI->toPlainText().isEmpty());  // no whole byte was read
    // A stop at 2.5 s follows two whole steps and shows 1; a stop at 0.5 s, inside the first step,
    // shows nothing.
    EXPECT_EQ(Main->In8->EditIn8f->text(), Rate) << StopAt;
  }
}

TEST_F(MeasurementTabsTest, RefusedFieldTextsSwitchNoLine) {
  TRecordingPortScope Recording;
  const std::pair<QComboBox*, TDButton*> Cases[] = {{Main->GetR->ComboBoxRU, Main->GetR->ButtonGetR},
                                                    {Main->GetC->ComboBoxCR, Main->GetC->ButtonRunC},
                                                    {Main->Out8->ComboBoxOData, Main->Out8->ButtonRunOut8},
                                                    {Main->Out8->ComboBoxOClock, Main->Out8->ButtonRunOut8},
                                                    {Main->In8->ComboBox3, Main->In8->ButtonRunIn8}};
  for (const auto& [Field, Button] : Cases) {
    Field->setEditText("abc");
    QTest::mouseClick(Button, Qt::LeftButton);
  }
  // Each of the five refused texts raises exactly one error box.
  EXPECT_EQ(Errors.size(), 5);
  // No access of kind 'W' is in the recording port's log, so every refused field ends its handler
  // before any line is written.
  for (const TPortAccess& Access : Recording.Port->Log) EXPECT_NE(Access.Kind, 'W');
}
}  // namespace
