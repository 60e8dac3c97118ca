#include "instruments/ProbeView.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>

#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"
#include "clock/Clock.h"

namespace {
TEST(ProbeViewTest, BandsRowsAndColumns) {
  TProbeLayout View;
  View.W = 303;
  View.H = 220;
  View.N = 10;
  EXPECT_EQ(View.BandHeight(), 35);
  EXPECT_EQ(View.RowOfLevel(1, 0), 2);    // DCD high
  EXPECT_EQ(View.RowOfLevel(0, 0), 32);   // DCD low
  EXPECT_EQ(View.RowOfLevel(1, 3), 107);  // CTS high
  EXPECT_EQ(View.RowOfLevel(0, 3), 137);  // CTS low
  for (int Record = 0; Record < 8; ++Record) EXPECT_EQ(View.LabelRow(Record), 140 + Record % 4 * 16);
  EXPECT_EQ(View.LabelRow(5), 156);  // the second label row

  // Record 0 spans x 32 to 51; its label starts one pixel in.
  EXPECT_EQ(View.ColumnX(0), 32);
  EXPECT_EQ(View.ColumnX(1) - 1, 51);
  int64_t Record = View.FirstDrawnRecord();
  int X = View.LabelStart();
  while (Record < 0) ++Record, X += View.Z;
  EXPECT_EQ(X + 1, 33);
}

TEST(ProbeViewTest, TheFirstDrawnColumnIsThreeLeftOfTheFirstBoundaryAtAnyOffset) {
  for (int Z : {1, 7, 20, 100})
    for (int O : {0, 1, 13, 31, 32, 45, 999, 123456}) {
      TProbeLayout View;
      View.W = 1000;
      View.H = 300;
      View.Z = Z;
      View.O = O;
      const int Start = View.LabelStart();
      EXPECT_EQ(View.ColumnX(View.FirstDrawnRecord()), Start) << Z << " " << O;
      EXPECT_LE(Start, -2 * Z) << Z << " " << O;  // a label begun left of the view still shows
      EXPECT_GT(Start, -4 * Z) << Z << " " << O;
    }
}

// Where the pixels of a recording do not fit the view's offsets, it scrolls by columns: the steps
// still cover every pixel of the content, at every zoom and up to the largest store.
TEST(ProbeViewTest, ContentStepsCoverEveryRecord) {
  EXPECT_EQ(TProbeLayout::ScrollStep(0, 20), 1);
  EXPECT_EQ(TProbeLayout::ContentSteps(0, 20), 96);
  EXPECT_EQ(TProbeLayout::ContentSteps(7, 100), 796);
  EXPECT_EQ(TProbeLayout::ScrollStep(10000000, 100), 1);  // 1e9 pixels still fit
  EXPECT_EQ(TProbeLayout::ScrollStep(12000000, 100), 100);
  EXPECT_EQ(TProbeLayout::ContentSteps(12000000, 100), 12000000);  // the step with the last pixel
  for (int32_t N : {12000000, 1 << 29, 1 << 30, INT32_MAX})
    for (int Z : {1, 7, 20, 100, 1000, MaxStoredProbeZoom}) {
      const int Step = TProbeLayout::ScrollStep(N, Z);
      const int Steps = TProbeLayout::ContentSteps(N, Z);
      EXPECT_TRUE(Step == 1 || Step % Z == 0) << N << " " << Z;  // whole columns
      EXPECT_LE(Steps, INT_MAX / 2) << N << " " << Z;
      EXPECT_GT((int64_t(Steps) + 1) * Step, TProbeLayout::ContentPixels(N, Z)) << N << " " << Z;
    }
}

TEST(ProbeViewTest, StoredZoomsAreMadeUsable) {
  EXPECT_EQ(UsableProbeZoom(0), DefaultProbeZoom);
  EXPECT_EQ(UsableProbeZoom(-5), DefaultProbeZoom);
  EXPECT_EQ(UsableProbeZoom(1), 1);
  EXPECT_EQ(UsableProbeZoom(500), 500);  // a stored zoom above the menu's range is used as read
  EXPECT_EQ(UsableProbeZoom(INT32_MAX), MaxStoredProbeZoom);  // but the columns' sums stay in range
}

// A 1 kHz square wave on CTS counted at 1 GHz: a change every 500 us.
struct ProbeCursorsTest : ::testing::Test {
  ProbeCursorsTest() : SavedFrequency(PerformanceFrequency) {
    PerformanceFrequency = 1000000000;
    ClearProbeRecords();
    for (int i = 0; i < 40; ++i) ProbeRecords.push_back({777 + int64_t(i) * 500000, {1, 0, 1, uint8_t(i & 1)}});
    ProbeRecordCount = 40;
  }
  ~ProbeCursorsTest() override {
    PerformanceFrequency = SavedFrequency;
    ClearProbeRecords();
  }
  // Cursor A on a record at 4999.975 s, B on the next, 1 ms later.
  static TProbeCursors CursorsNear5000Seconds() {
    ProbeRecords.push_back({777 + 4999975000000, {0, 0, 0, 0}});
    ProbeRecords.push_back({777 + 4999976000000, {0, 0, 0, 1}});
    ProbeRecordCount = 42;
    TProbeCursors Cursors;
    Cursors.HasA = Cursors.HasB = true;
    Cursors.A = 40;
    Cursors.B = 41;
    return Cursors;
  }
  int64_t SavedFrequency;
};

TEST_F(ProbeCursorsTest, DeltaAndFrequencyOfOnePeriod) {
  TProbeLayout View;
  View.W = 1000;
  View.H = 300;
  View.N = ProbeRecordCount;
  TProbeCursors Cursors;
  EXPECT_EQ(Cursors.Readout("."), "");
  Cursors.A = View.CursorPlace(74, 4);   // 2 pixels right of record 2's edge (x 72)
  Cursors.B = View.CursorPlace(109, 4);  // 3 pixels left of record 4's edge (x 112)
  Cursors.HasA = Cursors.HasB = true;
  EXPECT_EQ(Cursors.A, 2);
  EXPECT_EQ(Cursors.B, 4);
  EXPECT_DOUBLE_EQ(Cursors.DeltaSeconds(), 0.001);
  EXPECT_EQ(Cursors.Readout("."), "A 0.001 s, B 0.002 s, \u0394t 0.001 s, 1/\u0394t 1000 Hz");
  EXPECT_EQ(Cursors.Readout(","), "A 0,001 s, B 0,002 s, \u0394t 0,001 s, 1/\u0394t 1000 Hz");
  std::swap(Cursors.A, Cursors.B);  // B left of A: a negative time, the same frequency
  EXPECT_EQ(Cursors.Readout("."), "A 0.002 s, B 0.001 s, \u0394t -0.001 s, 1/\u0394t 1000 Hz");
}

// As many decimals as one tick needs: cursors 1 ms apart far into a recording read apart.
TEST_F(ProbeCursorsTest, CursorTimesShowTheCountersResolution) {
  TProbeCursors Cursors = CursorsNear5000Seconds();
  EXPECT_EQ(Cursors.Readout("."), "A 4999.975 s, B 4999.976 s, \u0394t 0.001 s, 1/\u0394t 1000 Hz");
  Cursors.B = 40.5;  // half-way: to the nearest tick
  EXPECT_EQ(Cursors.Readout(","), "A 4999,975 s, B 4999,9755 s, \u0394t 0,0005 s, 1/\u0394t 2000 Hz");
  PerformanceFrequency = 3579545;  // a counter of 0.28 us: seven decimals
  Cursors.B = 41;
  EXPECT_EQ(Cursors.Readout(".").substr(0, 19), "A 1396818.5900722 s");
}

// The program runs in the desktop's locale (Qt sets the C library's at start): a decimal comma
// there must not leave the readout's trailing zeros or its own separator in place.
TEST_F(ProbeCursorsTest, CursorTimesAreTheSameInALocaleWithADecimalComma) {
  TProbeCursors Cursors = CursorsNear5000Seconds();
  Cursors.B = 40.5;
  const std::string Saved = setlocale(LC_NUMERIC, nullptr);
  const char* Path = std::getenv("LOCPATH");
  const std::string SavedPath = Path ? Path : "";
  setenv("LOCPATH", LINTAVO_TEST_LOCALE_DIR, 1);
  const bool German = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  if (Path)
    setenv("LOCPATH", SavedPath.c_str(), 1);
  else
    unsetenv("LOCPATH");
  const std::string Point = Cursors.Readout("."), Comma = Cursors.Readout(",");
  setlocale(LC_NUMERIC, Saved.c_str());
  ASSERT_TRUE(German);
  EXPECT_EQ(Point, "A 4999.975 s, B 4999.9755 s, \u0394t 0.0005 s, 1/\u0394t 2000 Hz");
  EXPECT_EQ(Comma, "A 4999,975 s, B 4999,9755 s, \u0394t 0,0005 s, 1/\u0394t 2000 Hz");
}

// Counter values far apart (a damaged or foreign file) give the times that the labels give, in
// a width that does not overflow.
TEST_F(ProbeCursorsTest, FarApartCounterValuesDoNotOverflow) {
  ClearProbeRecords();
  ProbeRecords = {{-6000000000000000000, {0, 0, 0, 0}}, {6000000000000000000, {0, 0, 0, 1}}};
  ProbeRecordCount = 2;
  TProbeCursors Cursors;
  Cursors.HasA = Cursors.HasB = true;
  Cursors.A = 0;
  Cursors.B = 1;
  EXPECT_EQ(FormatProbeTime(1, "."), "1.2E10");
  EXPECT_EQ(Cursors.Readout(".").rfind("A 0 s, B 12000000000 s, \u0394t 12000000000 s, 1/\u0394t 0.0000000000833333333", 0), 0u)
      << Cursors.Readout(".");
  Cursors.B = 0.5;
  EXPECT_EQ(Cursors.Readout(".").substr(0, 19), "A 0 s, B 6000000000");
}

TEST_F(ProbeCursorsTest, AwayFromAChangeTheTimeLiesBetweenTheRecords) {
  TProbeLayout View;
  View.W = 1000;
  View.H = 300;
  View.N = ProbeRecordCount;
  EXPECT_DOUBLE_EQ(View.CursorPlace(82, 4), 2.5);     // half-way from record 2 to 3
  EXPECT_DOUBLE_EQ(TicksAtPlace(2.5), 1250000);
  EXPECT_DOUBLE_EQ(View.CursorPlace(-50, 4), 0);      // left of the first record
  EXPECT_DOUBLE_EQ(View.CursorPlace(5000, 4), 39);    // right of the last
  View.O = 200;                                       // scrolled: the same record under another x
  EXPECT_DOUBLE_EQ(View.CursorPlace(72 - 200 + 40, 4), 4);
  TProbeCursors OnlyA;
  OnlyA.HasA = true;
  OnlyA.A = 1;
  EXPECT_EQ(OnlyA.Readout("."), "A 0.0005 s");
}
}  // namespace

namespace {
// Below 15-pixel columns the labels of four rows would overlap: only every 1, 2 or 5 times a
// power of ten-th record gets one, and those labelled take the rows in turn.
TEST(ProbeViewLabelsTest, NarrowColumnsLabelFewerRecordsKeepingThemApart) {
  const std::pair<int, int> Cases[] = {{100, 1}, {20, 1}, {15, 1}, {14, 2}, {8, 2}, {7, 5}, {3, 5}, {2, 10}, {1, 20}};
  for (const auto& [Z, Every] : Cases) {
    TProbeLayout View;
    View.W = 1000;
    View.H = 300;
    View.Z = Z;
    View.O = 12345;
    EXPECT_EQ(View.LabelEvery(), Every) << Z;
    EXPECT_GE(4 * Every * Z, 60) << Z;  // a row's labels 60 pixels apart or more
    const int64_t First = View.FirstLabelRecord();
    EXPECT_EQ(First % Every, 0) << Z;
    EXPECT_LE(View.ColumnX(First), Every == 1 ? -2 * Z : -60) << Z;  // labels begun left still reach in
    for (int k = 0; k < 8; ++k)  // the labelled records take the four rows in turn
      EXPECT_EQ(View.LabelRow(First + 4 * Every + k * Every), 220 + (First / Every + 4 + k) % 4 * 16) << Z;
  }
}
}  // namespace
