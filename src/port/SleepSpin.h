#pragma once
// Waiting for a counter deadline without holding a processor core the whole time: sleep on the
// absolute clock until a margin before the deadline, then spin the rest. The margin is learned
// from how late the sleeps wake: it rises at once to cover a late wake-up and sinks slowly while
// the wake-ups come early enough, always within fixed bounds. A real-time thread wakes within
// some ten microseconds, an ordinary one later, so the same waiter suits both.
//
// A real-time thread that uses more than 0.95 s of a second (sched_rt_runtime_us) is stopped by
// the kernel for the rest of that second, which would cut a 50 ms hole into the run. So, in
// real-time under such a limit, the waiter keeps the thread's processor time a little below it
// (RealTimeBudgetPercent): every
// CheckEveryNs it compares the time used with the time passed, and when the thread is over its
// share it rests, a sleep of RestLengthNs or more (shorter ones end before the thread has really
// given the processor away). A wait takes its rest where the time to its target holds it with
// a usual wake-up, or else once the rest is a quarter of a check period overdue; a loop without
// deadlines (the probe) takes it at once. A run's first FreeStartNs need no rests: however it lies
// in the kernel's periods, so short a spin followed by the budget stays within the limit
// (0.25 s + 0.93 x 0.75 s < 0.95 s), and a short measurement is never interrupted.

#include <cstdint>

#include "clock/Clock.h"

class TSleepSpin {
public:
  static constexpr int64_t MinMarginNs = 5000;
  static constexpr int64_t MaxMarginNs = 250000;
  static constexpr int64_t StartMarginNs = 100000;
  static constexpr int64_t GuardNs = 5000;  // kept above the latest lateness
  static constexpr int64_t CheckEveryNs = 250000;
  static constexpr int64_t RestLengthNs = 10000;
  static constexpr int64_t FreeStartNs = 250000000;

  // Margins in ticks of the counter's present rate; keeps the budget when the thread is in
  // real-time now. The thread's timer slack is at its least while the waiter lives, so that an
  // ordinary thread is not woken up to 50 us late on purpose.
  TSleepSpin();
  ~TSleepSpin();
  TSleepSpin(const TSleepSpin&) = delete;
  TSleepSpin& operator=(const TSleepSpin&) = delete;

  // Sleeps when Target lies more than the margin ahead of Now and learns from the wake-up; the
  // caller spins the rest, so the wait never ends before the caller's deadline.
  void SleepTowards(int64_t Now, int64_t Target) {
    if (Target - FMargin > Now) [[unlikely]]
      Sleep(Target - FMargin);
    else if (Now >= FCheckDue) [[unlikely]]
      KeepBudget(Now, Target - Now);
  }
  // For a loop that has no deadline: only the budget.
  void RestWhenDue(int64_t Now) {
    if (Now >= FCheckDue) [[unlikely]]
      KeepBudget(Now, INT64_MAX);
  }

  // Takes the lateness of one wake-up into the margin.
  void Learn(int64_t LatenessTicks);
  int64_t Margin() const { return FMargin; }
  int64_t Sleeps() const { return FSleeps; }
  int64_t Rests() const { return FRests; }

private:
  void Sleep(int64_t WakeAt);
  void KeepBudget(int64_t Now, int64_t Room);
  int64_t FMin, FMax, FGuard, FMargin;
  int64_t FUsualLateness = 0;  // a running average of the wake-ups' lateness
  int64_t FCheckEvery, FRestLength;
  int64_t FCheckDue;  // never, outside real-time
  bool FOwing = false;
  bool FCounting = false;  // the budget is kept from the end of the free start on
  int64_t FBudgetPercent = 100;
  int64_t FDebtNs = 0, FLastWallNs = 0, FLastCpuNs = 0;  // processor time used beyond the share
  int64_t FSleeps = 0, FRests = 0;
  long FSavedSlack;
};
