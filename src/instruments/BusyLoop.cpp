/*
 * Holds the interrupt rate and its tick interval, and makes one look for a running loop.
 */
#include "instruments/BusyLoop.h"

#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"

long double InterruptRate = 0;
int64_t ScreenInterval = 0;

void SetInterruptRate(long double Rate) {
  InterruptRate = Rate;
  ScreenInterval = TicksOfPeriod(Rate);
}

void BusyLoopLook(TLoopWindow& Window, int64_t& NextLook) {
  if (Window.EscapePressed()) Window.ClickRun();
  if (Window.ApplyToScreen()) {
    Window.ShowProgress();
    Window.ProcessMessages();
  }
  // Advancing from the previous NextLook, not from the reading, keeps looks on a fixed grid.
  NextLook += ScreenInterval;
}
