/*
 * Checks the clock helpers: rounding division, multiply-divide and tick conversions, the choice of
 * counter mode, the real counter, busy waits and the wrap of the 32-bit tick count. TVirtualClock
 * takes over the global counter and PerformanceFrequency while it lives, and later tests rely on
 * the real counter coming back when it is destroyed.
 */
#include "clock/Clock.h"
#include "clock/TickNumbers.h"

#include <gtest/gtest.h>

namespace {
TEST(Clock, RoundDivRoundsHalvesAwayFromZero) {
  // Each case is dividend, divisor and expected quotient: 7/2 = 3.5 gives 4 and -7/2 gives -4,
  // 1001000/2000 = 500.5 gives 501, and -1/3 = -0.33 gives 0.
  const std::tuple<int64_t, int64_t, int64_t> Cases[] = {
      {7, 2, 4}, {5, 2, 3}, {-7, 2, -4}, {-5, 2, -3}, {4, 3, 1}, {0, 5, 0}, {1001 * 1000, 2000, 501}, {-1, 3, 0}};
  for (const auto& [A, B, Q] : Cases) EXPECT_EQ(RoundDiv(A, B), Q) << A << "/" << B;
}

// Rates and times from ticks: products beyond 64 bits (a day of passes at a nanosecond rate)
// come out whole, rounded as RoundDiv rounds.
TEST(Clock, NumbersFromTicksDoNotOverflow) {
  const int64_t Day = 86400LL * 1000000000;
  // Each case is A, B, C and the expected A*B/C: Day*1e9 overflows 64 bits but Day*1e9/Day is
  // exactly 1e9, and Day*-1e6/1e9 is -Day/1000.
  const std::tuple<int64_t, int64_t, int64_t, int64_t> Cases[] = {
      {7, 1, 2, 4}, {-7, 1, 2, -4}, {5, 1, 2, 3}, {Day, 1000000000, Day, 1000000000}, {Day, -1000000, 1000000000, -Day / 1000}};
  for (const auto& [A, B, C, Q] : Cases) EXPECT_EQ(MulDivRound(A, B, C), Q) << A << "*" << B << "/" << C;

  // At 1e9 ticks a second, ticks and nanoseconds coincide, so the expected values below read as
  // times: 3 passes in 2e9 ticks (2 s) is 1.5 Hz.
  TVirtualClock Clock(1000000000);
  EXPECT_EQ(RoundedHertz(Day, Day), 1000000000);
  EXPECT_EQ(RoundedHertz(3, 2000000000), 2) << "1.5 Hz rounds up";
  EXPECT_EQ(RoundedHertz(5, 0), 0) << "no time, no rate";
  EXPECT_DOUBLE_EQ(double(TicksToHertz(3, 2000000000)), 1.5);
  EXPECT_EQ(TicksToMicroseconds(Day), Day / 1000);
  EXPECT_DOUBLE_EQ(double(TicksToSeconds(2500000000)), 2.5);
  EXPECT_EQ(TicksOfPeriod(400000000), 2) << "2.5 ticks round to the even 2";
  // One period of the given rate in ticks: 1e9 / 1000 = 1000000.
  EXPECT_EQ(TicksOfPeriod(1000), 1000000);
}

TEST(Clock, CounterChoiceFallsBackBelow1000TicksPerSecond) {
  // Each case is whether the fast counter works, its rate, then the expected mode and frequency:
  // mode 1 keeps the counter's own rate from 1000 ticks a second up, and anything else falls back
  // to mode 0 at 1000.
  const std::tuple<bool, int64_t, uint8_t, int64_t> Cases[] = {
      {true, 999, 0, 1000}, {true, 1000, 1, 1000}, {true, 1000000, 1, 1000000}, {false, 1000000, 0, 1000}, {true, -5, 0, 1000}};
  for (const auto& [Ok, Rate, Mode, Frequency] : Cases) {
    // 9 is neither mode, so an output left unset fails the check.
    uint8_t GotMode = 9;
    int64_t GotFrequency = 0;
    ChooseCounter(Ok, Rate, GotMode, GotFrequency);
    EXPECT_EQ(GotMode, Mode) << Rate;
    EXPECT_EQ(GotFrequency, Frequency) << Rate;
  }
}

TEST(Clock, RealCounterRunsAtItsRate) {
  InitPerformanceCounter();
  EXPECT_EQ(CounterMode, 1);
  EXPECT_EQ(PerformanceFrequency, 1000000000);
  const int64_t Start = PerformanceCounter();
  SleepMs(20);
  const int64_t Elapsed = PerformanceCounter() - Start;
  EXPECT_GE(Elapsed, 20 * PerformanceFrequency / 1000);
  const uint32_t Tick = TickCount();
  BusyWaitMs(0);  // returns at once
  BusyWaitMs(3);
  EXPECT_GE(TickCount() - Tick, 3u);
}

TEST(Clock, BusyWaitEndsAcrossTheWrapOfTheTickCount) {
  constexpr uint32_t Last = 0xFFFFFFFF;
  // Each case is Now, Target and whether Target counts as reached; the gap is taken across the
  // wrap, so 2 is 3 ms past Last.
  const std::tuple<uint32_t, uint32_t, bool> Cases[] = {
      {5, 5, true},          {4, 5, false},          {6, 5, true},
      {Last - 1, 3, false},  // 5 ms to wait from Last - 1: not before the wrap
      {2, Last, true},       // 3 ms past a target just before the wrap
      {Last, 0, false},      {0, Last, true}};
  for (const auto& [Now, Target, Reached] : Cases) EXPECT_EQ(TickCountReached(Now, Target), Reached) << Now << " " << Target;
}

TEST(Clock, VirtualClockAdvancesByItsStepAndByWaits) {
  // Each reading adds the 5000 ns step, which is 5 ticks at 1 MHz.
  TVirtualClock Virtual(1000000, 5000);  // 1 MHz, 5 us a reading
  EXPECT_EQ(PerformanceFrequency, 1000000);
  const int64_t First = PerformanceCounter();
  EXPECT_EQ(PerformanceCounter() - First, 5);
  BusyWaitMs(150);
  EXPECT_EQ(PerformanceCounter() - First, 10 + 150000);
  SleepMs(2);
  // Counter() reads without adding a step, so the total is the two later readings (10), the busy
  // wait (150000) and the sleep (2000).
  EXPECT_EQ(Virtual.Counter() - First, 10 + 152000);
}

TEST(Clock, VirtualClockRestoresTheRealOne) {
  InitPerformanceCounter();
  {
    TVirtualClock Virtual;
    Virtual.NowNs = 42;
    // A reading adds StepNs before it returns the time.
    EXPECT_EQ(PerformanceCounter(), 42 + Virtual.StepNs);
  }
  EXPECT_EQ(PerformanceFrequency, 1000000000);
  EXPECT_GT(PerformanceCounter(), 1000000);
}

TEST(Clock, MillisecondModeWrapsAfter32Bits) {
  // A rate of 0 falls back to the 1000 Hz millisecond count.
  TVirtualClock Virtual(0, 1000000, 0);  // the tick count, one ms a reading
  EXPECT_EQ(PerformanceFrequency, 1000);
  // One step short of the largest 32-bit count, so the next reading lands on 0xFFFFFFFF and the
  // one after wraps to 0.
  Virtual.NowNs = (int64_t(0xFFFFFFFF) - 1) * 1000000;
  const int64_t Before = PerformanceCounter();
  EXPECT_EQ(Before, 0xFFFFFFFF);
  const int64_t After = PerformanceCounter();
  EXPECT_EQ(After, 0);
  EXPECT_LT(After - Before, 0);
}
}  // namespace
