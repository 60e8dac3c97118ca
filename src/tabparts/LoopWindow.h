#pragma once
// What a running instrument sees of the main window at its looks: Escape, its own Run button,
// "Apply to Screen" and the message loop. The progress it shows is its own. Escape is watched
// while the object lives, that is for one run: presses from before the run do not stop it.

#include <functional>

#include "tabparts/EscapeKey.h"
#include "instruments/BusyLoop.h"

class TDButton;

class TMainLoopWindow final : public TLoopWindow {
public:
  TMainLoopWindow(TDButton* Run, TDButton* ApplyToScreen, std::function<void()> Progress);
  bool EscapePressed() override;
  void ClickRun() override;
  bool ApplyToScreen() override;
  void ShowProgress() override { FProgress(); }
  void ProcessMessages() override;

private:
  TDButton* FRun;
  TDButton* FApplyToScreen;
  std::function<void()> FProgress;
  TEscapeWatch FEscape;
};
