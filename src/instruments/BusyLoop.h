#pragma once
// How the instruments that run until stopped (probe, generator) share the user-interface thread:
// at most every ScreenInterval counter ticks they look at Escape and, with "Apply to Screen"
// down, show their progress and let the window handle its messages.

#include <algorithm>
#include <cstdint>

#include "clock/Clock.h"
#include "port/SleepSpin.h"

// "Interrupts [1/s]", 0.01 to 100, and the counter ticks between two looks.
extern long double InterruptRate;
extern int64_t ScreenInterval;

// Sets both from a rate; ScreenInterval = round(PerformanceFrequency / Rate), halves to even.
void SetInterruptRate(long double Rate);

// What a running loop needs of its window at a look.
class TLoopWindow {
public:
  virtual ~TLoopWindow() = default;
  // The Escape key is down, or was pressed since the last question.
  virtual bool EscapePressed() = 0;
  // Clicks the loop's own Run button from the program, which stops the run.
  virtual void ClickRun() = 0;
  virtual bool ApplyToScreen() = 0;
  virtual void ShowProgress() = 0;
  virtual void ProcessMessages() = 0;
};

// True when a look is due at Now.
inline bool LookDue(int64_t Now, int64_t NextLook) { return ScreenInterval > 0 && NextLook + ScreenInterval <= Now; }

// One look: Escape, then progress and messages with "Apply to Screen" down; NextLook advances.
void BusyLoopLook(TLoopWindow& Window, int64_t& NextLook);

// Waits until the counter reaches Deadline and makes every look that falls due meanwhile through
// Look(Now), so a slow signal does not keep the window from its looks. A look that stops the run
// (Running cleared) ends the wait at once. With a Sleeper the wait sleeps up to its margin before
// the deadline, or up to the next look when that comes first, and spins the rest; without one it
// spins.
// Returns the last reading, never one before Deadline unless the run was stopped.
template <typename TLook>
inline int64_t WaitLooking(int64_t Deadline, const int64_t& NextLook, const bool& Running, TLook&& Look,
                           TSleepSpin* Sleeper = nullptr) {
  for (;;) {
    const int64_t Now = PerformanceCounter();
    if (LookDue(Now, NextLook)) [[unlikely]] {
      Look(Now);
      if (!Running) return Now;
    }
    if (Now >= Deadline) return Now;
    if (Sleeper) Sleeper->SleepTowards(Now, Deadline, ScreenInterval > 0 ? NextLook + ScreenInterval : INT64_MAX);
  }
}
