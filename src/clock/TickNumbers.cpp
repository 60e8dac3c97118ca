/*
 * Converts between counter ticks, hertz and periods through PerformanceFrequency, which must be
 * set before any call.
 */
#include "clock/TickNumbers.h"

#include <cmath>

int64_t MulDivRound(int64_t A, int64_t B, int64_t C) {
  const __int128 Product = static_cast<__int128>(A) * B;
  // A=7, B=1, C=2 gives (7+1)/2 = 4; A=-7 gives (-7-1)/2 = -4.
  return static_cast<int64_t>(Product >= 0 ? (Product + C / 2) / C : (Product - C / 2) / C);
}

int64_t RoundedHertz(int64_t Count, int64_t Ticks) { return Ticks > 0 ? MulDivRound(Count, PerformanceFrequency, Ticks) : 0; }

long double TicksToHertz(int64_t Count, int64_t Ticks) {
  return Ticks > 0 ? static_cast<long double>(Count) * PerformanceFrequency / static_cast<long double>(Ticks) : 0;
}

int64_t TicksOfPeriod(long double Hz) {
  // nearbyint under the default rounding mode sends halves to even.
  return static_cast<int64_t>(std::nearbyint(static_cast<long double>(PerformanceFrequency) / Hz));
}
