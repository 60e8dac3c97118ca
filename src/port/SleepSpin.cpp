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

namespace {
int BucketOf(int64_t Ticks) {
  if (Ticks < 2) return 0;
  const int Power = 63 - __builtin_clzll(uint64_t(Ticks));
  return 2 * Power + int((Ticks >> (Power - 1)) & 1);
}
// The largest lateness a bucket holds.
int64_t BucketTop(int Bucket) {
  if (Bucket == 0) return 1;
  const int Power = Bucket / 2;
  if (Power >= 62) return INT64_MAX / 4;
  return Bucket % 2 ? (int64_t(2) << Power) - 1 : (int64_t(3) << (Power - 1)) - 1;
}
}  // namespace

void TSleepSpin::Learn(int64_t LatenessTicks) {
  ++FLate[BucketOf(std::max<int64_t>(0, LatenessTicks))];
  ++FLateCount;
  if (++FLearned % DecayEvery == 0) {
    FLateCount = 0;
    for (int64_t& Count : FLate) FLateCount += Count /= 2;
  }
  const int64_t Late = LearnedLateness();
  FMargin = std::clamp(Late > FMax / 2 ? FMax : 2 * Late + FGuard, FMin, FMax);
}

// The wake-ups' lateness at the 99.9th percentile, or the largest while few are known.
int64_t TSleepSpin::LearnedLateness() const {
  int Top = Buckets - 1;
  while (Top > 0 && FLate[Top] == 0) --Top;
  if (FLateCount < KnownAfter) return BucketTop(Top);
  int64_t Above = FLateCount / 1000;  // the wake-ups allowed above the percentile
  for (; Top > 0; --Top)
    if ((Above -= FLate[Top]) < 0) break;
  return BucketTop(Top);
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
  if (Room < Length + FMargin && Now < FCheckDue + FCheckEvery / 4) return;
  // The debt, within bounds: a rest that blocked for less leaves a debt for the next one.
  SleepUntilCounter(Now + Length);
  ++FRests;
  FOwing = false;
  const int64_t After = PerformanceCounter();
  Learn(After - (Now + Length));
  FCheckDue = After + FCheckEvery;
}
