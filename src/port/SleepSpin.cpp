#include "port/SleepSpin.h"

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
      FRestEvery(NanosecondsToTicks(RestEveryNs)),
      FRestLength(NanosecondsToTicks(RestLengthNs)),
      FRestDue(RealTimeActive() ? PerformanceCounter() + FRestEvery : INT64_MAX) {}

void TSleepSpin::Sleep(int64_t WakeAt) {
  const int64_t Start = PerformanceCounter();
  SleepUntilCounter(WakeAt);
  ++FSleeps;
  const int64_t Now = PerformanceCounter();
  Learn(Now - WakeAt);
  // A sleep as long as a rest is one.
  if (FRestDue != INT64_MAX && WakeAt - Start >= FRestLength) FRestDue = Now + FRestEvery;
}

void TSleepSpin::Rest(int64_t Now) {
  // A moment ahead, so that the sleep still lies ahead when it begins and really blocks.
  SleepUntilCounter(Now + FRestLength);
  ++FRests;
  FRestDue = PerformanceCounter() + FRestEvery;
}

void TSleepSpin::Learn(int64_t LatenessTicks) {
  const int64_t Needed = std::max<int64_t>(0, LatenessTicks) + FGuard;
  if (Needed > FMargin)
    FMargin = Needed;  // a late wake-up: cover it from the next sleep on
  else
    FMargin -= (FMargin - Needed) / 256 + 1;  // early enough: give back a little spinning
  FMargin = std::clamp(FMargin, FMin, FMax);
}
