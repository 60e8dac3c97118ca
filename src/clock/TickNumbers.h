#pragma once
// Numbers from the clock's ticks, all through one routine: rates in hertz, times in seconds and
// microseconds, and the ticks of a period.

#include <cstdint>

#include "clock/Clock.h"

// A x B / C in 128 bits, so that no product of a long count and a nanosecond rate overflows,
// rounded half away from zero as RoundDiv rounds; C > 0.
int64_t MulDivRound(int64_t A, int64_t B, int64_t C);
// Count events in Ticks as a rate in hertz, rounded; 0 for no time.
int64_t RoundedHertz(int64_t Count, int64_t Ticks);
// The same as a real number.
long double TicksToHertz(int64_t Count, int64_t Ticks);
inline long double TicksToSeconds(int64_t Ticks) { return static_cast<long double>(Ticks) / PerformanceFrequency; }
// Seconds of a place between two ticks (the viewer's cursors and time axis), and back.
inline long double FractionalTicksToSeconds(long double Ticks) { return Ticks / PerformanceFrequency; }
inline long double SecondsToTicks(long double Seconds) { return Seconds * PerformanceFrequency; }
inline int64_t TicksToMicroseconds(int64_t Ticks) { return MulDivRound(Ticks, 1000000, PerformanceFrequency); }
// The ticks of one period at Hz, rounded half to even.
int64_t TicksOfPeriod(long double Hz);
