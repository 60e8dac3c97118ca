#include "instruments/Generator.h"

#include <gtest/gtest.h>

#include "BenchFixture.h"

namespace {
TGeneratorSettings Settings(int Type, long double F, int SPP, long double Ratio = 1) {
  TGeneratorSettings S;
  S.Type = Type;
  S.F = F;
  S.SPP = SPP;
  S.Ratio = Ratio;
  S.R = 1000;
  S.C = 0.000001L;
  S.U = 1;
  return S;
}

struct GeneratorTest : ::testing::Test {
  GeneratorTest() : Clock(1000000) {  // F = 1000000, as in the reference vectors
    LineHighVoltage = 11.5L;
    LineLowVoltage = -11.5L;
  }
  TVirtualClock Clock;
};

TEST_F(GeneratorTest, SineTableHoldsTheRoundedSine) {
  const auto& Table = EnsureSineTable();
  ASSERT_EQ(Table.size(), 1024u);
  EXPECT_EQ(Table[0], 0);
  EXPECT_EQ(Table[256], 32767);
  EXPECT_EQ(Table[768], -32767);
  EXPECT_EQ(Table[128], 23170);  // 32767 sin(pi/4) = 23169.77
  int16_t Few[4] = {9, 9, 9, 9};
  MakeSineTable(Few, 0);
  EXPECT_EQ(Few[0], 9);  // a count below 1 writes nothing
}

TEST_F(GeneratorTest, PwmScheduleOfTheReference) {
  const TSchedule S = BuildSchedule(Settings(stSinePWM, 1000, 3));
  EXPECT_EQ(S.T, 125);
  EXPECT_EQ(S.Intervals, (std::vector<int64_t>{120, 5, 86, 39, 39, 86, 5, 120, 5, 120, 39, 86, 86, 39, 120, 5}));
  ASSERT_EQ(S.Model.size(), 16u);
  EXPECT_GT(S.ModelMax, S.ModelMin);
}

TEST_F(GeneratorTest, PfmScheduleOfTheReference) {
  const TSchedule S = BuildSchedule(Settings(stSinePFM, 1000, 3));
  EXPECT_EQ(S.Intervals, (std::vector<int64_t>{250, 125, 125, 250, 125, 125}));
  ASSERT_EQ(S.Model.size(), 8u);
  EXPECT_EQ(S.Model[0], 0);
  EXPECT_NEAR(S.Model[1], 1.4375L, 1e-15L);
}

TEST_F(GeneratorTest, ImpulseRatiosAndTheEmptyCases) {
  EXPECT_EQ(BuildSchedule(Settings(stImpuls, 10, 3, 10)).Intervals, (std::vector<int64_t>{90909, 100000 - 90909}));
  EXPECT_EQ(BuildSchedule(Settings(stImpuls, 10, 3, 1.0L / 10)).Intervals, (std::vector<int64_t>{9091, 100000 - 9091}));
  EXPECT_EQ(BuildSchedule(Settings(stImpuls, 10, 3, 0.5L)).Intervals,
            BuildSchedule(Settings(stImpuls, 10, 3, 1.0L / 2)).Intervals);
  EXPECT_EQ(BuildSchedule(Settings(7, 10, 3)).Intervals.size(), 2u);  // no type selected: impulses
  // F / (n f) at most 0.5: nothing, for every type.
  for (int Type : {stImpuls, stSinePWM, stSinePFM}) {
    const TSchedule S = BuildSchedule(Settings(Type, 62500, 4));  // 1e6 / (16 x 62500) = 1
    EXPECT_EQ(S.T, 1);
    const TSchedule None = BuildSchedule(Settings(Type, 250000, 3));  // 0.5 rounds to 0
    EXPECT_EQ(None.T, 0);
    EXPECT_TRUE(None.Intervals.empty());
  }
}

TEST_F(GeneratorTest, PwmAtSpp8StartsAtThePositivePeakAndKeepsEveryPairAtT) {
  const TSchedule S = BuildSchedule(Settings(stSinePWM, 10, 8));
  ASSERT_EQ(S.Intervals.size(), 512u);
  int64_t Largest = 0;
  for (size_t k = 0; k < 512; k += 2) {
    EXPECT_EQ(S.Intervals[k] + S.Intervals[k + 1], S.T) << k;
    Largest = std::max(Largest, S.Intervals[k]);
  }
  EXPECT_EQ(S.Intervals[0], Largest);  // phase index 64
}

TEST_F(GeneratorTest, PfmWithoutAmplitudeAlternatesAroundZero) {
  TGeneratorSettings S = Settings(stSinePFM, 1000, 3);
  S.U = 0;
  const TSchedule Schedule = BuildSchedule(S);
  // A tie at 0 keeps "on"; from then on every sample turns.
  EXPECT_EQ(Schedule.Intervals, (std::vector<int64_t>{250, 125, 125, 125, 125, 125, 125}));
  LineHighVoltage = LineLowVoltage = 0;
  EXPECT_TRUE(BuildSchedule(Settings(stSinePFM, 1000, 3)).Intervals.empty());
}

TEST(ValueToRow, MapsTheRangeOntoTheRows) {
  EXPECT_EQ(ValueToRow(-1, 100, -1, 1), 99);
  EXPECT_EQ(ValueToRow(1, 100, -1, 1), -1);
  EXPECT_EQ(ValueToRow(0, 100, -1, 1), 49);
  EXPECT_EQ(ValueToRow(5, 100, 2, 2), 0);
}

TEST_F(GeneratorTest, PreviewRowsOfNearlyEqualLineVoltagesStayOnTheirSide) {
  // Both lines near 5 V: the model spans a few nanovolts, and 0 V lies far below it.
  LineHighVoltage = 5;
  LineLowVoltage = 5 - 1e-9L;
  const TSchedule S = BuildSchedule(Settings(stSinePWM, 1000, 3));
  ASSERT_LT(S.ModelMax - S.ModelMin, 1e-6L);
  ASSERT_GT(S.ModelMax, S.ModelMin);
  const int H = 141;
  EXPECT_EQ(ValueToRow(S.ModelMin, H, S.ModelMin, S.ModelMax), H - 1);
  EXPECT_EQ(ValueToRow(S.ModelMax, H, S.ModelMin, S.ModelMax), -1);
  EXPECT_GE(ValueToRow(0, H, S.ModelMin, S.ModelMax), H);  // the zero line below the picture
  EXPECT_LT(ValueToRow(1000, H, S.ModelMin, S.ModelMax), 0);
  for (long double V : S.Model) {  // the first step starts below the range, off steps climb past it
    const int Row = ValueToRow(V, H, S.ModelMin, S.ModelMax);
    if (V > S.ModelMax) {
      EXPECT_LT(Row, 0) << double(V);
    } else if (V < S.ModelMin) {
      EXPECT_GE(Row, H) << double(V);
    } else {
      EXPECT_TRUE(Row >= -1 && Row < H) << double(V);
    }
  }
  EXPECT_GE(ValueToRow(-1e300L, H, 0, 1e-300L), H);
  EXPECT_LT(ValueToRow(1e300L, H, 0, 1e-300L), 0);
}

using GeneratorRunTest = TBenchFixture<TOutputRecorder>;

TEST_F(GeneratorRunTest, TheBenchSeesExactlyTheScheduledToggleTimes) {
  SetInterruptRate(25);
  LineHighVoltage = 11.5L;
  LineLowVoltage = -11.5L;
  const TSchedule S = BuildSchedule(Settings(stSinePFM, 1000, 3));  // at 1 GHz: T = 125000 ns
  TEscapeAtWindow Window(Clock, 200000000, GeneratorRunning);
  const int64_t Start = Clock.NowNs;
  GeneratorRunning = true;
  RunSchedule(S, Window);
  EXPECT_FALSE(GeneratorRunning);
  const auto& Edges = Circuit->Edges;
  ASSERT_GT(Edges.size(), 100u);
  EXPECT_TRUE(Edges[0].DTR && Edges[0].RTS);  // both on first
  int64_t Deadline = Edges[0].Ns;
  EXPECT_EQ(Deadline, Start + Clock.StepNs);
  for (size_t k = 1; k < Edges.size(); ++k) {
    Deadline += S.Intervals[(k - 1) % S.Intervals.size()];
    // The write follows the reading that reached the deadline: within one step of it.
    ASSERT_GE(Edges[k].Ns, Deadline) << k;
    ASSERT_LT(Edges[k].Ns, Deadline + Clock.StepNs) << k;
    ASSERT_EQ(Edges[k].DTR, k % 2 == 0) << k;
    ASSERT_EQ(Edges[k].RTS, Edges[k].DTR) << k;
  }
  EXPECT_EQ(GeneratorProgress.Toggles, int64_t(Circuit->EdgeCount));
}

TEST_F(GeneratorRunTest, AnEmptyScheduleEndsAtOnce) {
  TEscapeAtWindow Window(Clock, int64_t(1) << 62, GeneratorRunning);
  GeneratorRunning = true;
  RunSchedule(TSchedule{}, Window);
  EXPECT_FALSE(GeneratorRunning);
  EXPECT_EQ(Circuit->EdgeCount, 0u);
}
TEST_F(GeneratorRunTest, StopInsideALongIntervalEndsAtTheNextLookWithTheTogglesMade) {
  SetInterruptRate(25);  // a look every 40 ms
  TGeneratorSettings Impulse;
  Impulse.F = 1;  // on for 0.5 s, off for 0.5 s
  const TSchedule S = BuildSchedule(Impulse);
  const int64_t Start = Clock.NowNs;
  TEscapeAtWindow Window(Clock, Start + 1300000000, GeneratorRunning);
  GeneratorRunning = true;
  RunSchedule(S, Window);
  // Stopped at the look at 1.32 s, inside the interval that ends at 1.5 s.
  EXPECT_GE(Clock.NowNs - Start, 1320000000);
  EXPECT_LT(Clock.NowNs - Start, 1321000000);
  const auto& Edges = Circuit->Edges;
  ASSERT_EQ(Edges.size(), 3u);
  for (size_t k = 0; k < Edges.size(); ++k) {
    // Absolute deadlines, although the looks fall inside the waits.
    EXPECT_GE(Edges[k].Ns - Start, int64_t(k) * 500000000) << k;
    EXPECT_LT(Edges[k].Ns - Start, int64_t(k) * 500000000 + 2 * Clock.StepNs) << k;
  }
  EXPECT_EQ(GeneratorProgress.Toggles, 3);
  EXPECT_GT(Window.Looks, 30);
}
}  // namespace
