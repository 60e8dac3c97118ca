#pragma once
// The "window" of the instruments that run until stopped (probe, generator, In 8) when no window
// is there: at each look it shows the progress line and ends the run when its time is up or the
// user pressed Ctrl+C.

#include <cstdint>
#include <functional>
#include <string>

#include "cli/Workbench.h"
#include "instruments/BusyLoop.h"

class TRunWindow final : public TLoopWindow {
public:
  // Running: the instrument's flag, cleared to stop it. Seconds: how long the run may take; 0 for
  // no limit. Progress: the text of the progress line.
  TRunWindow(bool& Running, long double Seconds, std::function<std::string()> Progress);
  bool EscapePressed() override { return false; }
  void ClickRun() override { FRunning = false; }
  bool ApplyToScreen() override { return true; }
  void ShowProgress() override;
  void ProcessMessages() override;
  // Takes the progress line away once the run is over, before its results are written.
  void EndProgress() { FLine.Clear(); }

private:
  bool& FRunning;
  int64_t FEndNs;  // 0: none
  std::function<std::string()> FProgress;
  TProgressLine FLine;
};

// The looks of a run without a window: often, so that a run ends close to its time.
void SetRunLookRate();
