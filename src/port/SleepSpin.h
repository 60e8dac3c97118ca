#pragma once
// Waiting for a counter deadline without holding a processor core the whole time: sleep on the
// absolute clock until a margin before the deadline, then spin the rest. The margin is learned
// from how late the sleeps wake: it rises at once to cover a late wake-up and sinks slowly while
// the wake-ups come early enough, always within fixed bounds. A real-time thread wakes within
// some ten microseconds, an ordinary one later (its timer slack alone is 50 us), so the same
// waiter suits both.
//
// A real-time thread that never blocks is stopped by the kernel for the rest of every second once
// it has run 0.95 s of it (sched_rt_runtime_us), which would cut a 50 ms hole into the run. So,
// in real-time, a wait that has not slept for RestEveryNs takes a rest of RestLengthNs, often
// enough to stay below that budget (shorter sleeps end before the thread has really given the
// processor away). A wait takes its rest where the time to its target holds it, or else once
// it is a quarter of a rest period overdue.

#include <cstdint>

#include "port/Clock.h"

class TSleepSpin {
public:
  static constexpr int64_t MinMarginNs = 5000;
  static constexpr int64_t MaxMarginNs = 250000;
  static constexpr int64_t StartMarginNs = 100000;
  static constexpr int64_t GuardNs = 5000;  // kept above the latest lateness
  static constexpr int64_t RestEveryNs = 250000;
  static constexpr int64_t RestLengthNs = 10000;

  // Margins in ticks of the counter's present rate; rests when the thread is in real-time now.
  TSleepSpin();

  // Sleeps when Target lies more than the margin ahead of Now and learns from the wake-up; the
  // caller spins the rest, so it never returns after the caller's deadline by more than a
  // wake-up's lateness beyond the margin, and never makes the caller return early.
  void SleepTowards(int64_t Now, int64_t Target) {
    if (Target - FMargin > Now) [[unlikely]]
      Sleep(Target - FMargin);
    else if (Now >= FRestDue) [[unlikely]]
      if (Target - Now >= FRestLength + FMargin || Now >= FRestDue + FRestEvery / 4) Rest(Now);
  }
  // For a loop that has no deadline (the probe): only the rests.
  void RestWhenDue(int64_t Now) {
    if (Now >= FRestDue) [[unlikely]]
      Rest(Now);
  }

  // Takes the lateness of one wake-up into the margin.
  void Learn(int64_t LatenessTicks);
  int64_t Margin() const { return FMargin; }
  int64_t MinMargin() const { return FMin; }
  int64_t MaxMargin() const { return FMax; }
  int64_t Sleeps() const { return FSleeps; }
  int64_t Rests() const { return FRests; }

private:
  void Sleep(int64_t WakeAt);
  void Rest(int64_t Now);
  int64_t FMin, FMax, FGuard, FMargin;
  int64_t FRestEvery, FRestLength, FRestDue;  // FRestDue: never, outside real-time
  int64_t FSleeps = 0, FRests = 0;
};
