#include "port/SleepSpin.h"

#include <gtest/gtest.h>

#include <random>

#include "../port/FakeSchedulingCalls.h"
#include "instruments/BusyLoop.h"

namespace {
struct SleepSpinTest : ::testing::Test {
  SleepSpinTest() : Clock(1000000000, 100) { SetInterruptRate(25); }
  ~SleepSpinTest() override { SetInterruptRate(25); }
  TVirtualClock Clock;
  bool Running = true;
  int Looks = 0;
  int64_t NextLook = 0;
  // Waits for Deadline with the sleeper, making the looks as a run does.
  int64_t Wait(int64_t Deadline, TSleepSpin& Sleeper) {
    return WaitLooking(Deadline, NextLook, Running, [&](int64_t) {
      ++Looks;
      NextLook += ScreenInterval;
    }, &Sleeper);
  }
};

// However late the wake-ups come, the wait returns at or after its deadline, and it does sleep.
TEST_F(SleepSpinTest, NeverReturnsBeforeTheDeadline) {
  std::mt19937_64 Random(18);
  for (int64_t Lateness : {int64_t(0), int64_t(3000), int64_t(60000), int64_t(400000), int64_t(5000000)}) {
    Clock.SleepLatenessNs = Lateness;
    TSleepSpin Sleeper;
    NextLook = Clock.Counter();
    for (int i = 0; i < 500; ++i) {
      const int64_t Deadline = Clock.Counter() + int64_t(Random() % 2000000);
      EXPECT_GE(Wait(Deadline, Sleeper), Deadline) << "lateness " << Lateness;
    }
    EXPECT_GT(Sleeper.Sleeps(), 0) << "lateness " << Lateness;
  }
}

// With wake-ups that come a fixed time late, the margin learns to cover them with room to spare:
// after the first wait every wait ends within a few counter readings of its deadline, and sleeps
// most of the time.
TEST_F(SleepSpinTest, ALearnedMarginMakesTheWaitEndInTime) {
  Clock.SleepLatenessNs = 40000;
  TSleepSpin Sleeper;
  NextLook = Clock.Counter();
  int64_t LateAfterLearning = 0;
  const int64_t Cpu = ThreadCpuNanoseconds(), Start = Clock.NowNs;
  for (int i = 0; i < 200; ++i) {
    const int64_t Deadline = Clock.Counter() + 5000000;
    const int64_t Late = Wait(Deadline, Sleeper) - Deadline;
    if (i >= 1) LateAfterLearning = std::max(LateAfterLearning, Late);
  }
  EXPECT_LE(LateAfterLearning, 300);  // a few readings of 100 ns
  EXPECT_GE(Sleeper.Margin(), 80000);
  EXPECT_LE(Sleeper.Margin(), 200000);
  EXPECT_LT(double(ThreadCpuNanoseconds() - Cpu) / double(Clock.NowNs - Start), 0.05);
}

// Wake-ups that come late only now and then, but more often than one in a thousand, are covered
// too: a late wake-up is never allowed to cost an edge, however rare, unless it is rarer than
// the percentile. Before a sleep has taught anything, short waits spin.
TEST_F(SleepSpinTest, RareLateWakeUpsAreCoveredAsWell) {
  std::mt19937_64 Random(3);
  TSleepSpin Sleeper;
  NextLook = Clock.Counter();
  int Late = 0;
  for (int i = 0; i < 4000; ++i) {
    Clock.SleepLatenessNs = Random() % 200 == 0 ? 700000 : 10000;
    const int64_t Deadline = Clock.Counter() + 2000000;
    if (Wait(Deadline, Sleeper) - Deadline > 1000 && i >= 100) ++Late;
  }
  EXPECT_EQ(Late, 0);
  EXPECT_GE(Sleeper.Margin(), 1400000);
  EXPECT_GT(Sleeper.Sleeps(), 0);
}

TEST_F(SleepSpinTest, TheMarginStaysWithinItsBounds) {
  TSleepSpin Sleeper;
  EXPECT_EQ(Sleeper.Margin(), TSleepSpin::StartMarginNs);
  Sleeper.Learn(INT64_MAX / 4);
  EXPECT_EQ(Sleeper.Margin(), TSleepSpin::MaxMarginNs);
  for (int i = 0; i < 100000; ++i) Sleeper.Learn(0);  // the late one is forgotten
  EXPECT_LE(Sleeper.Margin(), TSleepSpin::MinMarginNs + 2);
  Sleeper.Learn(-1000000);  // a wake-up before its time teaches nothing below the floor
  EXPECT_LE(Sleeper.Margin(), TSleepSpin::MinMarginNs + 2);
  std::mt19937_64 Random(7);
  for (int i = 0; i < 10000; ++i) {
    Sleeper.Learn(int64_t(Random() % 1000000) - 100000);
    ASSERT_GE(Sleeper.Margin(), TSleepSpin::MinMarginNs);
    ASSERT_LE(Sleeper.Margin(), TSleepSpin::MaxMarginNs);
  }
}

// A long wait keeps the looks' cadence: it wakes for every look that falls due.
TEST_F(SleepSpinTest, ALongWaitWakesForEveryLook) {
  TSleepSpin Sleeper;
  NextLook = Clock.Counter();
  Wait(NextLook + 1000000000, Sleeper);
  EXPECT_EQ(Looks, 25);
  EXPECT_GE(Sleeper.Sleeps(), 25);
}

// In real-time under the kernel's limit, a wait that cannot sleep (its deadlines lie closer than
// the margin) and a loop without deadlines both rest, after a free start, often enough to use
// no more of the processor than the budget, 93 % under the usual limit of 95 %. At normal
// priority, or where the kernel sets no limit, neither rests.
TEST_F(SleepSpinTest, RestsKeepTheBudgetOnlyInRealTimeUnderALimit) {
  struct TCase {
    bool RealTime;
    int Share;
    bool Rests;
  };
  for (const TCase& Case : {TCase{false, 95, false}, TCase{true, 95, true}, TCase{true, 100, false}}) {
    TFakeSchedulingCalls Calls;
    Calls.Share = Case.Share;
    RealTimeScheduling = Case.RealTime;
    const TRealTimeScope Run;
    TSleepSpin Waits, Loop;
    NextLook = Clock.Counter();
    const auto Spin = [&](int64_t Ns) {
      const int64_t Start = Clock.NowNs, Cpu = ThreadCpuNanoseconds();
      while (Clock.NowNs - Start < Ns) {
        Wait(Clock.Counter() + 2000, Waits);
        Loop.RestWhenDue(PerformanceCounter());
      }
      return double(ThreadCpuNanoseconds() - Cpu) / double(Clock.NowNs - Start);
    };
    // The free start: no rest in the first quarter second.
    EXPECT_EQ(Spin(TSleepSpin::FreeStartNs - 1000000), 1.0);
    EXPECT_EQ(Waits.Rests() + Loop.Rests(), 0);
    Spin(1000000);
    const double Share = Spin(100000000);
    EXPECT_EQ(Waits.Sleeps(), 0);
    if (Case.Rests) {
      EXPECT_GT(Waits.Rests(), 0);
      EXPECT_GT(Loop.Rests(), 0);
      EXPECT_LE(Share, 0.935);
      EXPECT_GE(Share, 0.88);  // and not much less
    } else {
      EXPECT_EQ(Waits.Rests() + Loop.Rests(), 0);
      EXPECT_EQ(Share, 1.0);
    }
  }
}
}  // namespace
