#pragma once
// Waiting for a counter deadline without holding a processor core longer than exact edges need:
// sleep on the absolute clock only where a late wake-up cannot cost the deadline, and spin the
// rest. The margin kept before a deadline is learned from this waiter's own sleeps: twice their
// lateness at the 99.9th percentile (the largest while too few are known) and a guard. Until a
// sleep has taught anything the margin is a millisecond. So a slow signal sleeps nearly all the
// time, and a fast one on a machine whose wake-ups come late spins a whole core. Sleeps towards a
// look at the window need no margin: a late look delays no edge.
//
// A real-time thread that uses more than 0.95 s of a second (sched_rt_runtime_us) is stopped by
// the kernel for the rest of that second, which would cut a 50 ms hole into the run. So, in
// real-time under such a limit, the waiter keeps the thread's processor time a little below it
// (RealTimeBudgetPercent): every
// CheckEveryNs it compares the time used with the time passed, and when the thread is over its
// share it rests, a sleep of RestLengthNs or more (shorter ones end before the thread has really
// given the processor away). A wait takes its rest where the time to its target holds it with
// the learned margin, or else once the rest is a quarter of a check period overdue; a loop without
// deadlines (the probe) takes it at once. A run's first FreeStartNs need no rests: however it lies
// in the kernel's periods, so short a spin followed by the budget stays within the limit
// (0.25 s + 0.93 x 0.75 s < 0.95 s), and a short measurement is never interrupted.

#include <cstdint>
#include <climits>

#include "clock/Clock.h"

class TSleepSpin {
public:
  static constexpr int64_t MinMarginNs = 5000;
  static constexpr int64_t MaxMarginNs = 100000000;
  static constexpr int64_t StartMarginNs = 1000000;
  static constexpr int64_t GuardNs = 5000;  // kept above twice the lateness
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

  // Sleeps until the margin before Target, or until Look (a look at the window, which may come
  // late) when that is earlier, and learns from the wake-up; the caller spins the rest, so the
  // wait never ends before the caller's deadline.
  void SleepTowards(int64_t Now, int64_t Target, int64_t Look = INT64_MAX) {
    const int64_t WakeAt = Target - FMargin < Look ? Target - FMargin : Look;
    if (WakeAt > Now) [[unlikely]]
      Sleep(WakeAt);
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
  // Wake-ups by lateness in half octaves of ticks: bucket 2k holds [2^k, 1.5 x 2^k), 2k + 1
  // holds [1.5 x 2^k, 2^(k+1)); bucket 0 holds 0 and 1.
  static constexpr int Buckets = 128;
  static constexpr int64_t DecayEvery = 4096;  // halves the counts, so that the margin follows the machine
  static constexpr int64_t KnownAfter = 1000;  // wake-ups before the percentile is trusted
  void Sleep(int64_t WakeAt);
  void KeepBudget(int64_t Now, int64_t Room);
  int64_t LearnedLateness() const;
  int64_t FMin, FMax, FGuard, FMargin;
  int64_t FLate[Buckets] = {};
  int64_t FLateCount = 0, FLearned = 0;
  int64_t FCheckEvery, FRestLength;
  int64_t FCheckDue;  // never, outside real-time
  bool FOwing = false;
  bool FCounting = false;  // the budget is kept from the end of the free start on
  int64_t FBudgetPercent = 100;
  int64_t FDebtNs = 0, FLastWallNs = 0, FLastCpuNs = 0;  // processor time used beyond the share
  int64_t FSleeps = 0, FRests = 0;
  long FSavedSlack;
};
