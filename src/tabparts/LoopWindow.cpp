/*
 * Forwards a running instrument's looks to the main window's Run and "Apply to Screen" buttons,
 * the Escape watch and the Qt event loop.
 */
#include "tabparts/LoopWindow.h"

#include <QApplication>

#include "controls/DButton.h"
#include "frame/TerminationSignals.h"

TMainLoopWindow::TMainLoopWindow(TDButton* Run, TDButton* ApplyToScreen, std::function<void()> Progress)
    : FRun(Run), FApplyToScreen(ApplyToScreen), FProgress(std::move(Progress)) {}

// A request to end the program stops a run just as Escape does.
bool TMainLoopWindow::EscapePressed() { return ::EscapePressed() || ProgramEndRequested(); }
void TMainLoopWindow::ClickRun() { FRun->Click(); }
bool TMainLoopWindow::ApplyToScreen() { return FApplyToScreen->Down(); }
void TMainLoopWindow::ProcessMessages() { QApplication::processEvents(); }
