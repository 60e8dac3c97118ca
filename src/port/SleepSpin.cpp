#include "port/SleepSpin.h"

#include <sys/prctl.h>

#include <algorithm>
#include <climits>

#include "port/RealTime.h"

namespace {
// At least one tick, so that the millisecond counter still keeps a margin.
int64_t NanosecondsToTicks(int64_t Ns) {
  return std::max<int64_t>(1, static_cast<int64_t>(static_cast<__int128>(Ns) * PerformanceFrequency / 1000000000));
}
}  // namespace

TSleepSpin::TSleepSpin()
    : FMin(NanosecondsToTicks(MinMarginNs)),
      FMax(NanosecondsToTicks(MaxMarginNs)),
      FGuard(NanosecondsToTicks(GuardNs)),
      FMargin(NanosecondsToTicks(StartMarginNs)),
      FCheckEvery(NanosecondsToTicks(CheckEveryNs)),
      FRestLength(NanosecondsToTicks(RestLengthNs)),
      FCheckDue(INT64_MAX),
      FSavedSlack(prctl(PR_GET_TIMERSLACK)) {
  prctl(PR_SET_TIMERSLACK, 1UL);
  FBudgetPercent = RealTimeBudgetPercent();
  if (FBudgetPercent < 100) FCheckDue = PerformanceCounter() + NanosecondsToTicks(FreeStartNs);
}

TSleepSpin::~TSleepSpin() {
  if (FSavedSlack > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(FSavedSlack));
}

void TSleepSpin::Sleep(int64_t WakeAt) {
  SleepUntilCounter(WakeAt);
  ++FSleeps;
  Learn(PerformanceCounter() - WakeAt);
}

void TSleepSpin::Learn(int64_t LatenessTicks) {
  const int64_t Lateness = std::max<int64_t>(0, LatenessTicks);
  FUsualLateness += (Lateness - FUsualLateness) / 16;
  const int64_t Needed = Lateness + FGuard;
  if (Needed > FMargin)
    FMargin = Needed;  // a late wake-up: cover it from the next sleep on
  else
    FMargin -= (FMargin - Needed) / 256 + 1;  // early enough: give back a little spinning
  FMargin = std::clamp(FMargin, FMin, FMax);
}

void TSleepSpin::KeepBudget(int64_t Now, int64_t Room) {
  if (!FOwing) {
    const int64_t Wall = ClockNanoseconds(), Cpu = ThreadCpuNanoseconds();
    if (FCounting)
      FDebtNs = std::max<int64_t>(0, FDebtNs + (Cpu - FLastCpuNs) - (Wall - FLastWallNs) * FBudgetPercent / 100);
    FCounting = true;
    FLastWallNs = Wall;
    FLastCpuNs = Cpu;
    FOwing = FDebtNs > 0;
    if (!FOwing) {
      FCheckDue = Now + FCheckEvery;
      return;
    }
  }
  // Wait a little for room before the target, where the rest delays nothing.
  const int64_t Length = std::clamp(NanosecondsToTicks(FDebtNs), FRestLength, 4 * FRestLength);
  if (Room < Length + FUsualLateness + FGuard && Now < FCheckDue + FCheckEvery / 4) return;
  // The debt, within bounds: a rest that blocked for less leaves a debt for the next one.
  SleepUntilCounter(Now + Length);
  ++FRests;
  FOwing = false;
  const int64_t After = PerformanceCounter();
  FUsualLateness += (std::max<int64_t>(0, After - (Now + Length)) - FUsualLateness) / 16;
  FCheckDue = After + FCheckEvery;
}
