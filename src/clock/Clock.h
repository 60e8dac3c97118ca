#pragma once
// The high-resolution counter every instrument times itself with, its rate, and the rounded
// division that turns tick counts into rates and times. Tests install a virtual clock, which makes
// instrument runs exact and fast; the real counter read stays one branch and one clock_gettime.

#include <cstdint>

// 0: the 32-bit millisecond tick count; 1: the performance counter.
extern uint8_t CounterMode;
// Ticks per second of PerformanceCounter, at least 1000 once InitPerformanceCounter has run.
extern int64_t PerformanceFrequency;

class TVirtualClock;
namespace ClockDetail {
extern TVirtualClock* Virtual;
int64_t VirtualCounter();
uint32_t VirtualTickCount();
int64_t VirtualNanoseconds();
int64_t MonotonicNanoseconds();
}  // namespace ClockDetail

// The present moment in nanoseconds, without counting as a reading (a virtual clock does not
// advance): for circuits of the simulated bench that follow the time.
inline int64_t ClockNanoseconds() {
  if (ClockDetail::Virtual) [[unlikely]]
    return ClockDetail::VirtualNanoseconds();
  return ClockDetail::MonotonicNanoseconds();
}

// The milliseconds since the system started, wrapping after 2^32 ms.
inline uint32_t TickCount() {
  if (ClockDetail::Virtual) [[unlikely]]
    return ClockDetail::VirtualTickCount();
  return static_cast<uint32_t>(ClockDetail::MonotonicNanoseconds() / 1000000);
}

inline int64_t PerformanceCounter() {
  if (ClockDetail::Virtual) [[unlikely]]
    return ClockDetail::VirtualCounter();
  if (CounterMode == 1) return ClockDetail::MonotonicNanoseconds();
  return static_cast<int64_t>(TickCount());
}

// The counter choice: the reported rate when the query succeeded and it is at least 1000 ticks
// per second, otherwise the millisecond tick count with a rate of 1000.
void ChooseCounter(bool QuerySucceeded, int64_t ReportedRate, uint8_t& Mode, int64_t& Frequency);
void InitPerformanceCounter();

// A / B rounded to the nearest integer, halves away from zero; B > 0.
inline int64_t RoundDiv(int64_t A, int64_t B) { return A >= 0 ? (A + B / 2) / B : (A - B / 2) / B; }

// The tick count Now has reached Target.
// As a signed difference, so that a wait across the wrap of the count after 49.7 days ends in time.
inline bool TickCountReached(uint32_t Now, uint32_t Target) { return static_cast<int32_t>(Now - Target) >= 0; }
// Spins until Ms milliseconds of the tick count have passed.
void BusyWaitMs(uint32_t Ms);
// Sleeps Ms milliseconds (a virtual clock just advances).
void SleepMs(uint32_t Ms);
// Sleeps until the counter reaches Target, on the absolute monotonic clock, so that a late start
// of the sleep does not push its end; returns at once for a Target already passed. A virtual clock
// jumps to Target and then on by its SleepLatenessNs, as a real wake-up comes late.
void SleepUntilCounter(int64_t Target);

// The processor time the calling thread has used, in nanoseconds; under a virtual clock the time
// it has not spent in SleepUntilCounter.
int64_t ThreadCpuNanoseconds();

// Virtual time for tests: every counter or tick reading advances it by StepNs, busy waits and
// sleeps by their length. Installing it sets the counter mode and rate it simulates; removing it
// (destruction) restores the real ones.
class TVirtualClock {
public:
  explicit TVirtualClock(int64_t Frequency = 1000000000, int64_t StepNs = 1000, uint8_t Mode = 1);
  ~TVirtualClock();
  TVirtualClock(const TVirtualClock&) = delete;
  TVirtualClock& operator=(const TVirtualClock&) = delete;

  int64_t NowNs = 0;
  int64_t StepNs;
  int64_t SleepLatenessNs = 0;  // how late every SleepUntilCounter wakes
  int64_t SleptNs = 0;          // spent in SleepUntilCounter
  void Advance(int64_t Ns) { NowNs += Ns; }
  int64_t Counter() const;  // without advancing

private:
  uint8_t FSavedMode;
  int64_t FSavedFrequency;
  TVirtualClock* FSavedClock;
};
