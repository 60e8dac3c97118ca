#include "instruments/ProbeTimeAxis.h"

#include <gtest/gtest.h>

#include "instruments/Probe.h"
#include "instruments/ProbeCycle.h"
#include "instruments/ProbeNavigation.h"
#include "numeric/DParser.h"
#include "clock/Clock.h"

namespace {
// A recording counted at 1 MHz; the tests set its records.
struct ProbeTimeAxisTest : ::testing::Test {
  ProbeTimeAxisTest() : SavedFrequency(PerformanceFrequency) {
    PerformanceFrequency = 1000000;
    ClearProbeRecords();
  }
  ~ProbeTimeAxisTest() override {
    PerformanceFrequency = SavedFrequency;
    ClearProbeRecords();
  }
  static void Records(std::vector<TStat> List) {
    ClearProbeRecords();
    ProbeRecords = std::move(List);
    ProbeRecordCount = int32_t(ProbeRecords.size());
  }
  // CTS a square wave of period 1000 ticks, high for the first 250 of each, from tick 5000 (a
  // counter that did not start at 0); DCD changes only at the last record.
  static void Square(int Periods) {
    std::vector<TStat> List;
    for (int i = 0; i < 2 * Periods; ++i)
      List.push_back({5000 + i / 2 * 1000 + (i % 2) * 250, {0, 0, 0, uint8_t(i % 2 == 0)}});
    List.push_back({5000 + Periods * 1000, {1, 0, 0, 1}});
    Records(List);
  }
  static TProbeTimeAxis Axis(int W, double Scale, long double Left) {
    TProbeTimeAxis View;
    View.W = W;
    View.Span = RecordingTicks();
    View.Scale = Scale;
    View.Left = Left;
    return View;
  }
  int64_t SavedFrequency;
};

TEST_F(ProbeTimeAxisTest, TimesToXAtSeveralZooms) {
  Square(100);  // 100000 ticks
  const struct {
    double Scale;
    long double Left, Ticks;
    double X;
  } Cases[] = {
      {0.01, 0, 0, 32},        {0.01, 0, 100000, 1032},   {0.01, 0, 250, 34.5},
      {1, 1000, 1000, 32},     {1, 1000, 1250, 282},      {1, 1000, 0, -968},
      {16, 50000, 50001, 48},  {16, 50000, 49999.5, 24},
  };
  for (const auto& Case : Cases) {
    const TProbeTimeAxis View = Axis(1200, Case.Scale, Case.Left);
    EXPECT_DOUBLE_EQ(View.XOfTicks(Case.Ticks), Case.X) << Case.Scale << " " << double(Case.Ticks);
    EXPECT_NEAR(double(View.TicksAtX(Case.X)), double(Case.Ticks), 1e-9) << Case.Scale;
  }
}

TEST_F(ProbeTimeAxisTest, FitShowsTheWholeRecordingAndZoomStopsAtBothEnds) {
  Square(100);
  TProbeTimeAxis View = Axis(1096, 3, 777);
  View.Fit();
  EXPECT_DOUBLE_EQ(View.Scale, 0.01);  // 1000 plot pixels for 100000 ticks
  EXPECT_EQ(View.Left, 0);
  EXPECT_DOUBLE_EQ(View.XOfTicks(View.Span), 1032);
  View.ZoomAbout(532, 1 / 1.19);  // out beyond the whole recording: stays at the fit
  EXPECT_DOUBLE_EQ(View.Scale, 0.01);
  View.ZoomAbout(532, 4);  // in about the middle: the time there stays under the mouse
  EXPECT_DOUBLE_EQ(View.Scale, 0.04);
  EXPECT_NEAR(double(View.TicksAtX(532)), 50000, 1e-6);
  for (int i = 0; i < 40; ++i) View.ZoomAbout(532, 2);  // in down to the counter's resolution
  EXPECT_DOUBLE_EQ(View.Scale, TProbeTimeAxis::FinestScale);
  EXPECT_NEAR(double(View.TicksAtX(532)), 50000, 1e-6);
  View.SetOffsetPixels(INT64_MAX / 4);  // scrolled beyond the end: the last record at the plot's end
  EXPECT_DOUBLE_EQ(View.XOfTicks(View.Span), 1032);
  EXPECT_EQ(View.ContentPixels(), 32 + 100000 * 16 + 64);
  EXPECT_EQ(View.OffsetPixels(), 100000 * 16 - 1000);
}

TEST_F(ProbeTimeAxisTest, ZoomToCursorsFillsThePlotWithTheSpan) {
  Square(100);
  TProbeTimeAxis View = Axis(1096, 1, 0);
  View.ShowSpan(30000, 20000);  // either order
  EXPECT_DOUBLE_EQ(View.Scale, 0.1);
  EXPECT_DOUBLE_EQ(View.XOfTicks(20000), 32);
  EXPECT_DOUBLE_EQ(View.XOfTicks(30000), 1032);
  View.ShowSpan(40000, 40000);  // no span: the finest zoom, centred on it
  EXPECT_DOUBLE_EQ(View.Scale, TProbeTimeAxis::FinestScale);
  EXPECT_DOUBLE_EQ(View.XOfTicks(40000), 532);
}

TEST_F(ProbeTimeAxisTest, RulerTicksAndLabelsAtSeveralZooms) {
  Square(100);  // 0.1 s at 1 MHz
  const auto Width = [](const std::string& Text) { return int(Text.size()) * 6; };
  const struct {
    double Scale;
    long double Left;
    std::vector<std::string> FirstLabels;
    double FirstX, Spacing;
  } Cases[] = {
      {0.01, 0, {"0 ms", "10 ms", "20 ms"}, 32, 100},            // fit: 10 ms every 100 pixels
      {1, 1000, {"1 ms", "1.1 ms", "1.2 ms"}, 32, 100},            // 100 us every 100 pixels
      {16, 50000, {"50 ms", "50.005 ms", "50.01 ms"}, 32, 80},   // 5 ticks every 80 pixels
      {16, 50000.5, {"50 ms", "50.005 ms"}, 24, 80},
  };
  for (const auto& Case : Cases) {
    const std::vector<TRulerTick> Ticks = Axis(1096, Case.Scale, Case.Left).Ruler(PerformanceFrequency, 60, Width, ".");
    ASSERT_GE(Ticks.size(), Case.FirstLabels.size()) << Case.Scale;
    for (size_t i = 0; i < Case.FirstLabels.size(); ++i) {
      EXPECT_EQ(Ticks[i].Label, Case.FirstLabels[i]) << Case.Scale;
      EXPECT_NEAR(Ticks[i].X, Case.FirstX + double(i) * Case.Spacing, 1e-6) << Case.Scale << " " << i;
    }
    for (size_t i = 1; i < Ticks.size(); ++i)  // labels never overlap
      EXPECT_GE(Ticks[i].X - Ticks[i - 1].X, Width(Ticks[i - 1].Label) + 8) << Case.Scale;
  }
  // Seconds, and a decimal comma; no marks before the first record.
  PerformanceFrequency = 1;
  const std::vector<TRulerTick> Seconds = Axis(1096, 100, 0).Ruler(1, 60, Width, ",");
  ASSERT_GE(Seconds.size(), 2u);
  EXPECT_EQ(Seconds[0].Label, "0 s");
  EXPECT_EQ(Seconds[1].Label, "1 s");
  EXPECT_EQ(Axis(1096, 0.1, 0).Ruler(1, 60, Width, ",").at(1).Label, "1000 s");
  const std::vector<TRulerTick> Fine = Axis(1096, 1000, 0).Ruler(1, 60, Width, ",");
  EXPECT_EQ(Fine.at(1).Label, "0,1 s");
}

TEST_F(ProbeTimeAxisTest, DenseColumnsAreBandsAndSparseOnesEdges) {
  Square(100);
  // Fit: 10 pixels a period; every column from x 32 holds the level before it and changes of CTS.
  std::vector<uint8_t> Columns = Axis(1096, 0.01, 0).Columns();
  ASSERT_EQ(Columns.size(), 1096u);
  EXPECT_EQ(Columns[31], 0);  // before the first record
  EXPECT_EQ(Columns[32], 0x78);  // CTS high from the first record; DCD, RI and DSR low
  EXPECT_EQ(Columns[33], 0x78);
  EXPECT_EQ(Columns[34], 0xF8);  // CTS falls at tick 250: both levels, an edge
  EXPECT_EQ(Columns[35], 0xF0);  // low
  EXPECT_EQ(Columns[42], 0xF8);  // and rises at tick 1000
  EXPECT_EQ(Columns[1032], 0xF9);  // DCD's one change, with the last record
  EXPECT_EQ(Columns[1033], 0);  // after the last record
  // Zoomed out so far that ten periods share a column: CTS one band.
  EXPECT_EQ(Axis(40, 0.0001, 0).Columns()[32], 0xF8);
  // Zoomed in: one pixel a tick; CTS rises at 0, falls at 250, rises at 1000.
  Columns = Axis(1096, 1, 0).Columns();
  EXPECT_EQ(Columns[32] & 0x88, 0x08);
  EXPECT_EQ(Columns[33] & 0x88, 0x08);  // high
  EXPECT_EQ(Columns[281] & 0x88, 0x08);
  EXPECT_EQ(Columns[282] & 0x88, 0x88);  // the fall at tick 250
  EXPECT_EQ(Columns[283] & 0x88, 0x80);  // low
  EXPECT_EQ(Columns[1032] & 0x88, 0x88);  // the rise at 1000
  // A capture that goes on only adds to the index; a new recording replaces it.
  EXPECT_EQ(LevelsOfRecords(0, ProbeRecordCount), 0xF9);
  ProbeRecords.push_back({999999, {0, 1, 0, 0}});
  ++ProbeRecordCount;
  EXPECT_EQ(LevelsOfRecords(0, ProbeRecordCount), 0xFB);
  Records(std::vector<TStat>(5000, TStat{7, {1, 1, 1, 1}}));
  EXPECT_EQ(LevelsOfRecords(0, ProbeRecordCount), 0x0F);
  EXPECT_EQ(LevelsOfRecords(100, 4100), 0x0F);
  std::vector<TStat> Other(5000, TStat{7, {1, 1, 1, 1}});  // the same length and ends, RI low between
  for (size_t i = 1; i + 1 < Other.size(); ++i) Other[i].Inp[1] = 0;
  Records(Other);
  EXPECT_EQ(LevelsOfRecords(100, 4100), 0x2D);
}

TEST_F(ProbeTimeAxisTest, PlacesOfTimesLieBetweenTheirRecords) {
  Square(100);
  EXPECT_EQ(PlaceOfTicks(-5), 0);
  EXPECT_EQ(PlaceOfTicks(0), 0);
  EXPECT_EQ(PlaceOfTicks(250), 1);
  EXPECT_DOUBLE_EQ(PlaceOfTicks(625), 1.5);  // half way from 250 to 1000
  EXPECT_EQ(PlaceOfTicks(1e9), ProbeRecordCount - 1);
  EXPECT_EQ(FirstRecordFrom(251), 2);
}

TEST_F(ProbeTimeAxisTest, EdgeSearchPerLineIncludingTheFirstAndLastRecords) {
  Square(3);  // records 0..5 the square on CTS, record 6 DCD's only change
  EXPECT_EQ(NextChange(3, 0), 1);
  EXPECT_EQ(NextChange(3, 1), 2);
  EXPECT_EQ(NextChange(3, 4), 5);
  EXPECT_EQ(NextChange(3, 5), 6);  // CTS rises again with the last record
  EXPECT_EQ(NextChange(3, 6), -1);
  EXPECT_EQ(NextChange(0, -1), 6);  // DCD: the last record
  EXPECT_EQ(PreviousChange(0, 6), -1);
  EXPECT_EQ(PreviousChange(3, 2), 1);
  EXPECT_EQ(PreviousChange(3, 1), -1);  // record 0 has nothing before it to change from
  EXPECT_EQ(PreviousChange(3, 99), 6);
  EXPECT_EQ(NextChange(1, -1), -1);  // RI never changes
  EXPECT_EQ(PreviousChange(1, 7), -1);
}

TEST_F(ProbeTimeAxisTest, PeriodAndDutyOfASquareOfKnownShape) {
  Square(4);  // CTS: 1 kHz at 1 MHz, high a quarter of each period
  TProbeCycle Cycle;
  EXPECT_TRUE(CycleAt(3, 2, Cycle));  // a rise
  EXPECT_EQ(Cycle.Period, 1000);
  EXPECT_EQ(Cycle.High, 250);
  EXPECT_DOUBLE_EQ(Cycle.Duty(), 0.25);
  EXPECT_DOUBLE_EQ(double(Cycle.Frequency()), 1000);
  EXPECT_TRUE(CycleAt(3, 3, Cycle));  // a fall: the same shape
  EXPECT_DOUBLE_EQ(Cycle.Duty(), 0.25);
  EXPECT_TRUE(CycleAt(3, 8, Cycle));  // the last change: the cycle that ends there
  EXPECT_EQ(Cycle.Period, 1000);
  EXPECT_DOUBLE_EQ(Cycle.Duty(), 0.25);
  EXPECT_FALSE(CycleAt(3, 0, Cycle));  // no change of its own
  EXPECT_FALSE(CycleAt(2, 3, Cycle));  // DSR does not change there
  EXPECT_FALSE(CycleAt(0, 8, Cycle));  // DCD changes once only
  EXPECT_EQ(CycleReadout(2, "."), "CTS: period 0.001 s, 1000 Hz, duty 25 %");
  EXPECT_EQ(CycleReadout(2, ","), "CTS: period 0,001 s, 1000 Hz, duty 25 %");
  EXPECT_EQ(CycleReadout(0, "."), "");
}

TEST(ProbeTimeTextTest, SecondsWithSiPrefixes) {
  const struct {
    const char* Text;
    long double Seconds;
  } Cases[] = {{"1.5m", 1.5e-3L}, {"1500u", 1.5e-3L}, {"1500 \u00b5s", 1.5e-3L}, {"2 ms", 2e-3L}, {"0.5 s", 0.5L},
               {"3*250u", 7.5e-4L}, {"7", 7}, {"250n", 2.5e-7L}, {"(1+1)m", 2e-3L}, {"", 0}, {"1e-3", 1e-3L}};
  for (const auto& Case : Cases)
    EXPECT_NEAR(double(SecondsFromText(Case.Text, false)), double(Case.Seconds), 1e-15) << Case.Text;
  EXPECT_THROW(SecondsFromText("abc", false), EConvertError);
  EXPECT_THROW(SecondsFromText("1.5 km", false), EConvertError);
}
}  // namespace
