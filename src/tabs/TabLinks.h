#pragma once
// What a tab uses of the window around it, and how its handlers are wired. A tab owns its
// controls, their layout and their handlers; what it needs of another tab or of the frame
// (the "Apply to Screen" switch, the line voltages, the line monitor, the save dialog) it gets
// here, so that no tab knows the main window.

#include <functional>

#include "frame/ErrorBox.h"

class TDButton;
class TDMemo;

struct TTabLinks {
  // "Apply to Screen" of the Common tab: read by the running loops at their looks.
  TDButton* ApplyToScreen = nullptr;
  // Takes the line voltages of the Common tab ("-U", "+U") into the port's state.
  std::function<void()> ReadLineVoltages;
  // The line monitor shows the line flags anew (after a run changed them).
  std::function<void()> LinesChanged;
  // "Save As..." of a result list, through the window's one save dialog.
  std::function<void(TDMemo* List)> SaveList;
};

// An event handler for a signal: what escapes it (a refused number) goes to the error box.
template <typename TTab>
std::function<void()> TabHandler(TTab* Tab, void (TTab::*Method)()) {
  return ErrorsToBox([Tab, Method] { (Tab->*Method)(); });
}
