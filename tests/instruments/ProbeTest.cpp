#include "instruments/Probe.h"

#include <gtest/gtest.h>

#include "port/BenchCircuits.h"
#include "clock/Clock.h"
#include "port/RS232.h"
#include "port/PortScopes.h"

namespace {
// A window that presses Escape once the virtual clock reaches StopAtNs, or stops by a second
// click on Run when a condition holds at a look.
struct TFakeWindow final : TLoopWindow {
  explicit TFakeWindow(TVirtualClock& Clock) : Clock(Clock) {}
  bool EscapePressed() override { return Clock.NowNs >= StopAtNs; }
  void ClickRun() override {
    ++Clicks;
    ProbeRunning = false;
  }
  bool ApplyToScreen() override { return Apply; }
  void ShowProgress() override { ++Progress; }
  void ProcessMessages() override {
    ++Messages;
    if (StopAtRecords > 0 && ProbeRecordCount >= StopAtRecords) ProbeRunning = false;
  }
  TVirtualClock& Clock;
  int64_t StopAtNs = int64_t(1) << 62;
  int32_t StopAtRecords = 0;
  bool Apply = false;
  int Clicks = 0, Progress = 0, Messages = 0;
};

class ProbeTest : public ::testing::Test {
protected:
  ProbeTest() : Clock(1000000000, 1000) {  // 1 GHz counter, 1 us a pass
    auto Bench = std::make_unique<TSimBench>();
    BenchPtr = Bench.get();
    SetActivePortIo(std::move(Bench));
    SelectPort(0);
    SetInterruptRate(25);
  }
  ~ProbeTest() override {
    ClearProbeRecords();
    ProbeStoreLimit = int64_t(1) << 30;
  }
  void Wire(double DcdHz, double DsrHz, double CtsHz, bool Ring = false) {
    BenchPtr->SetCircuit(std::make_unique<TSignalSources>(TSignalSourceSettings{DcdHz, DsrHz, CtsHz, Ring}));
  }
  TProbeRun Capture(TFakeWindow& Window) {
    ProbeRunning = true;
    return RunProbeCapture(Window);
  }
  TVirtualClock Clock;
  TActivePortScope Backend;  // after the clock: the bench goes before it
  TSelectedPortScope Selected;
  TSimBench* BenchPtr = nullptr;
};

TEST(GrowToPowerOfTwo, CapacityRule) {
  struct TCase {
    int64_t Capacity, Needed;
    bool Grows;
    int64_t After;
  };
  const TCase Cases[] = {{0, 1, true, 8},           {8, 9, true, 16},          {65536, 65537, true, 131072},
                         {131072, 131073, true, 262144}, {16, 16, false, 16},     {16, 3, false, 3},
                         {16, 0, true, 0},          {0, 0, false, 0},          {0, 1 << 30, true, 1 << 30}};
  for (const TCase& Case : Cases) {
    int64_t Needed = Case.Needed;
    EXPECT_EQ(GrowToPowerOfTwo(Case.Capacity, Needed), Case.Grows) << Case.Capacity << " " << Case.Needed;
    EXPECT_EQ(Needed, Case.After) << Case.Capacity << " " << Case.Needed;
  }
}

TEST_F(ProbeTest, SquareWaveOnCtsForOneSecondGivesTwoThousandRecords) {
  Wire(0, 0, 1000);
  TFakeWindow Window(Clock);
  Window.StopAtNs = 1000000000;
  const TProbeRun Run = Capture(Window);
  EXPECT_FALSE(ProbeRunning);
  EXPECT_EQ(Window.Clicks, 1);
  EXPECT_NEAR(ProbeRecordCount, 2000, 40);  // stopped at the first look after one second
  EXPECT_EQ(ChangeCounts[0] + ChangeCounts[1] + ChangeCounts[2], 0);
  EXPECT_EQ(ChangeCounts[3], ProbeRecordCount);
  for (int32_t i = 0; i < ProbeRecordCount; ++i) {
    const TStat& Record = ProbeRecords[i];
    ASSERT_EQ(Record.Inp[0] + Record.Inp[1] + Record.Inp[2], 0);
    ASSERT_EQ(Record.Inp[3], (i + 1) % 2) << i;  // starts low: the first change is a rise
    if (i > 0) {
      ASSERT_NEAR(Record.Tim - ProbeRecords[i - 1].Tim, 500000, 1000) << i;
    }
  }
  EXPECT_EQ(Run.Elapsed, Run.Passes * 1000);
  EXPECT_EQ(ProbeLoopRate(Run), 1000000);
}

TEST_F(ProbeTest, TwoLinesChangingBetweenTheSamePassesGiveOneRecord) {
  Wire(0, 1000, 1000);
  TFakeWindow Window(Clock);
  Window.StopAtNs = 100000000;
  Capture(Window);
  EXPECT_NEAR(ProbeRecordCount, 240, 8);  // Escape is seen at the look at 120 ms
  EXPECT_EQ(ChangeCounts[2], ProbeRecordCount);
  EXPECT_EQ(ChangeCounts[3], ProbeRecordCount);
  EXPECT_EQ(ProbeRecords[0].Inp[2], 1);
  EXPECT_EQ(ProbeRecords[0].Inp[3], 1);
}

TEST_F(ProbeTest, StoreGrowsByDoublingAndKeepsItsRecords) {
  Wire(0, 0, 100000);  // a change every 5 passes
  TFakeWindow Window(Clock);
  Window.Apply = true;
  Window.StopAtRecords = 131073;
  Capture(Window);
  ASSERT_GE(ProbeRecordCount, 131073);
  EXPECT_EQ(ProbeRecords.size(), 262144u);
  for (int32_t i = 1; i < ProbeRecordCount; ++i)  // copies: gtest binds references, and Tim is packed
    ASSERT_GT(int64_t{ProbeRecords[i].Tim}, int64_t{ProbeRecords[i - 1].Tim}) << i;

  // Just past the first capacity: one doubling.
  Window.StopAtRecords = 65537;
  Capture(Window);
  EXPECT_GE(ProbeRecordCount, 65537);
  EXPECT_LT(ProbeRecordCount, 131072);
  EXPECT_EQ(ProbeRecords.size(), 131072u);
}

TEST_F(ProbeTest, EmptyingTheStoreReleasesItsMemory) {
  Wire(0, 0, 100000);
  TFakeWindow Window(Clock);
  Window.Apply = true;
  Window.StopAtRecords = 65537;
  Capture(Window);
  ASSERT_EQ(ProbeRecords.size(), 131072u);
  ClearProbeRecords();
  EXPECT_EQ(ProbeRecordCount, 0);
  for (int64_t Count : ChangeCounts) EXPECT_EQ(Count, 0);
  EXPECT_EQ(ProbeRecords.capacity(), 0u);
  // A new capture holds only its first capacity, not what the one before grew to.
  Window.StopAtRecords = 10;
  Capture(Window);
  EXPECT_EQ(ProbeRecords.capacity(), size_t(ProbeFirstCapacity));
}

TEST_F(ProbeTest, SecondCaptureStartsFromZero) {
  Wire(10, 100, 1000);
  TFakeWindow Window(Clock);
  Window.StopAtNs = Clock.NowNs + 200000000;
  Capture(Window);
  const int32_t First = ProbeRecordCount;
  ASSERT_GT(First, 0);
  Wire(0, 0, 0);  // nothing moves now
  Window.StopAtNs = Clock.NowNs + 100000000;
  const TProbeRun Quiet = Capture(Window);
  EXPECT_EQ(ProbeRecordCount, 0);
  for (int64_t Count : ChangeCounts) EXPECT_EQ(Count, 0);
  EXPECT_GT(ProbeLoopRate(Quiet), 0);  // still a loop rate
  EXPECT_EQ(ProbeRecords.size(), size_t(ProbeFirstCapacity));
}

TEST_F(ProbeTest, LooksComeEveryScreenIntervalAndShowProgressOnlyWithApplyDown) {
  Wire(0, 0, 1000);
  TFakeWindow Window(Clock);
  Window.StopAtNs = 1000000000;
  Capture(Window);
  EXPECT_EQ(Window.Progress + Window.Messages, 0);
  Window.Apply = true;
  Window.StopAtNs = Clock.NowNs + 1000000000;
  Capture(Window);
  EXPECT_NEAR(Window.Messages, 25, 1);  // 25 looks a second
  EXPECT_EQ(Window.Progress, Window.Messages);
}

TEST_F(ProbeTest, FullStoreEndsTheCaptureWithItsRecords) {
  ProbeStoreLimit = 100000;
  Wire(0, 0, 100000);
  TFakeWindow Window(Clock);
  const TProbeRun Run = Capture(Window);
  EXPECT_TRUE(Run.StoreFull);
  EXPECT_FALSE(ProbeRunning);
  EXPECT_EQ(ProbeRecordCount, 65536);
  EXPECT_EQ(ProbeRecords.size(), 65536u);
  EXPECT_EQ(ProbeRecords[65535].Inp[3], 0);
}

// CTS rises one nanosecond after the capture first reads it: between the reading that the
// capture compares with and its start, if it reads the levels before it starts.
struct TRisesAfterFirstLook final : TBenchCircuit {
  int64_t RiseNs = -1;
  TBenchInputs Inputs(const TBenchOutputs&) override {
    const int64_t Now = ClockNanoseconds();
    if (RiseNs < 0) RiseNs = Now + 1;
    TBenchInputs In;
    In.CTS = Now >= RiseNs;
    return In;
  }
};

TEST_F(ProbeTest, EveryRecordIsAChangeAfterTheStartWithinOnePass) {
  auto Owned = std::make_unique<TRisesAfterFirstLook>();
  TRisesAfterFirstLook& Line = *Owned;
  BenchPtr->SetCircuit(std::move(Owned));
  TFakeWindow Window(Clock);
  Window.StopAtNs = Clock.NowNs + 1000000;
  const TProbeRun Run = Capture(Window);
  ASSERT_EQ(ProbeRecordCount, 1);
  // The change is recorded by the pass that first sees it, within one pass of the loop (1 us),
  // never with a time from before it or from a pass after the start that it preceded.
  EXPECT_GE(ProbeRecords[0].Tim, Line.RiseNs);
  EXPECT_LT(ProbeRecords[0].Tim - Line.RiseNs, Clock.StepNs);
  EXPECT_LT(Run.Start, Line.RiseNs);
}

TEST(ProbeLoopRate, PassesPerSecondRoundedHalfAwayFromZero) {
  TVirtualClock Milliseconds(0, 1000000, 0);
  EXPECT_EQ(ProbeLoopRate({1001, 2000}), 501);
  EXPECT_EQ(ProbeLoopRate({5, 0}), 0);
  TVirtualClock Nanoseconds(1000000000);
  // Hours of passes at a nanosecond rate still give the right figure.
  EXPECT_EQ(ProbeLoopRate({int64_t(50000000) * 3600, int64_t(3600) * 1000000000}), 50000000);
}

TEST(BusyLoop, ScreenIntervalFollowsTheRate) {
  TVirtualClock Milliseconds(0, 1000000, 0);
  const std::pair<long double, int64_t> Cases[] = {{25, 40}, {0.1L, 10000}, {100, 10}, {0.01L, 100000}, {16, 62}, {80, 12}};
  for (const auto& [Rate, Interval] : Cases) {
    SetInterruptRate(Rate);
    EXPECT_EQ(ScreenInterval, Interval) << double(Rate);
  }
}
}  // namespace
