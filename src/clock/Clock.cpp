/*
 * Keeps the process-wide counter mode and rate, and the hook through which a TVirtualClock
 * replaces real time. Each reading and wait first checks ClockDetail::Virtual; when a virtual
 * clock is installed, they advance its NowNs instead of asking the system. Real readings come from
 * CLOCK_MONOTONIC. PerformanceFrequency starts at 0, so InitPerformanceCounter must run before any
 * conversion. A virtual clock saves the mode, the rate and the previous clock when it is built and
 * restores them when it goes, so clocks nest in stack order.
 */
#include "clock/Clock.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

uint8_t CounterMode = 0;
int64_t PerformanceFrequency = 0;

namespace ClockDetail {
TVirtualClock* Virtual = nullptr;

int64_t MonotonicNanoseconds() {
  timespec Now;
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return static_cast<int64_t>(Now.tv_sec) * 1000000000 + Now.tv_nsec;
}

int64_t VirtualCounter() {
  // Every reading costs StepNs, so a loop that only polls the counter still moves virtual time
  // forward.
  Virtual->NowNs += Virtual->StepNs;
  return Virtual->Counter();
}

int64_t VirtualNanoseconds() { return Virtual->NowNs; }

uint32_t VirtualTickCount() {
  Virtual->NowNs += Virtual->StepNs;
  // Truncated to 32 bits, like the real tick count.
  return static_cast<uint32_t>(Virtual->NowNs / 1000000);
}
}  // namespace ClockDetail

void ChooseCounter(bool QuerySucceeded, int64_t ReportedRate, uint8_t& Mode, int64_t& Frequency) {
  // A reported 1,000,000,000 selects mode 1 at that rate; a failed query, or a rate of 999, falls
  // back to mode 0 at 1000.
  if (QuerySucceeded && ReportedRate >= 1000) {
    Mode = 1;
    Frequency = ReportedRate;
  } else {
    Mode = 0;
    Frequency = 1000;
  }
}

void InitPerformanceCounter() {
  timespec Resolution;
  const bool Ok = clock_getres(CLOCK_MONOTONIC, &Resolution) == 0;
  // CLOCK_MONOTONIC counts nanoseconds whatever its granularity.
  ChooseCounter(Ok, 1000000000, CounterMode, PerformanceFrequency);
}

void BusyWaitMs(uint32_t Ms) {
  if (ClockDetail::Virtual) {
    ClockDetail::Virtual->Advance(static_cast<int64_t>(Ms) * 1000000);
    return;
  }
  // The sum may wrap past 2^32; TickCountReached compares the signed difference, so the wait still
  // ends.
  const uint32_t Target = TickCount() + Ms;
  while (!TickCountReached(TickCount(), Target)) {
  }
}

void SleepMs(uint32_t Ms) {
  if (ClockDetail::Virtual) {
    ClockDetail::Virtual->Advance(static_cast<int64_t>(Ms) * 1000000);
    return;
  }
  timespec Duration{static_cast<time_t>(Ms / 1000), static_cast<long>(Ms % 1000) * 1000000};
  // nanosleep writes the time still left back into Duration, so a sleep cut short by a signal
  // resumes only for the remainder.
  while (nanosleep(&Duration, &Duration) != 0) {
  }
}

namespace {
// Counter ticks to nanoseconds, rounded up so that a sleep never ends before its tick.
int64_t TicksToNanoseconds(int64_t Ticks) {
  // Rounds up. At 3,000,000,000 ticks per second, 1 tick gives (1e9 + 3e9 - 1) / 3e9 = 1 ns rather
  // than 0. The 128-bit product keeps Ticks × 1e9 from overflowing.
  if (PerformanceFrequency == 1000000000) return Ticks;
  const __int128 Scaled = static_cast<__int128>(Ticks) * 1000000000;
  return static_cast<int64_t>((Scaled + PerformanceFrequency - 1) / PerformanceFrequency);
}
}  // namespace

void SleepUntilCounter(int64_t Target) {
  // This reading counts as one, so under a virtual clock it already advances time by StepNs.
  const int64_t Ahead = Target - PerformanceCounter();
  if (Ahead <= 0) return;
  if (ClockDetail::Virtual) {
    TVirtualClock& Clock = *ClockDetail::Virtual;
    const int64_t From = Clock.NowNs;
    while (Clock.Counter() < Target) Clock.Advance(std::max<int64_t>(1, TicksToNanoseconds(Target - Clock.Counter())));
    // The lateness is added to SleptNs as well, so ThreadCpuNanoseconds leaves it out.
    Clock.Advance(Clock.SleepLatenessNs);
    Clock.SleptNs += Clock.NowNs - From;
    return;
  }
  // With the nanosecond counter the target is a moment of CLOCK_MONOTONIC itself; the millisecond
  // count is no such moment, so its sleep ends the remaining time from now.
  const int64_t WakeNs = CounterMode == 1 && PerformanceFrequency == 1000000000
                             ? Target
                             : ClockDetail::MonotonicNanoseconds() + TicksToNanoseconds(Ahead);
  const timespec Wake{static_cast<time_t>(WakeNs / 1000000000), static_cast<long>(WakeNs % 1000000000)};
  // Only EINTR retries, reusing the same absolute Wake, so an interrupted sleep still ends at the
  // target; any other error returns at once.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &Wake, nullptr) == EINTR) {
  }
}

int64_t ThreadCpuNanoseconds() {
  // Virtual CPU time is all elapsed virtual time minus the time spent in SleepUntilCounter.
  if (ClockDetail::Virtual) return ClockDetail::Virtual->NowNs - ClockDetail::Virtual->SleptNs;
  timespec Used;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Used);
  return static_cast<int64_t>(Used.tv_sec) * 1000000000 + Used.tv_nsec;
}

TVirtualClock::TVirtualClock(int64_t Frequency, int64_t StepNs, uint8_t Mode)
    : StepNs(StepNs), FSavedMode(CounterMode), FSavedFrequency(PerformanceFrequency), FSavedClock(ClockDetail::Virtual) {
  CounterMode = Mode;
  // Mode 0 forces the rate to 1000 whatever Frequency is given, matching ChooseCounter.
  PerformanceFrequency = Mode == 1 ? Frequency : 1000;
  ClockDetail::Virtual = this;
}

TVirtualClock::~TVirtualClock() {
  ClockDetail::Virtual = FSavedClock;
  CounterMode = FSavedMode;
  PerformanceFrequency = FSavedFrequency;
}

int64_t TVirtualClock::Counter() const {
  if (CounterMode == 0) return static_cast<int64_t>(static_cast<uint32_t>(NowNs / 1000000));
  // Ticks of the simulated rate; exact for the usual rates that divide or are multiples of 1 GHz.
  if (PerformanceFrequency == 1000000000) return NowNs;
  // Truncates: at 10,000,000 ticks per second, NowNs 1,500 gives 1500 × 1e7 / 1e9 = 15 ticks.
  return static_cast<int64_t>(static_cast<__int128>(NowNs) * PerformanceFrequency / 1000000000);
}
