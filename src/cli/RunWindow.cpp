/*
 * Ends a long run by clearing the caller's flag at Ctrl+C or when its duration has passed, and
 * shows a progress line.
 */
#include "cli/RunWindow.h"

#include "clock/Clock.h"

TRunWindow::TRunWindow(bool& Running, long double Seconds, std::function<std::string()> Progress)
    : FRunning(Running),
      FEndNs(Seconds > 0 ? ClockNanoseconds() + static_cast<int64_t>(Seconds * 1e9L) : 0),
      FProgress(std::move(Progress)) {}

void TRunWindow::ShowProgress() {
  if (FProgress) FLine.Show(FProgress());
}

void TRunWindow::ProcessMessages() {
  if (Interrupted() || (FEndNs && ClockNanoseconds() >= FEndNs)) FRunning = false;
}

void SetRunLookRate() { SetInterruptRate(100); }
