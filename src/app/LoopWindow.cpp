/*
 * Adapts the main window to the interface that a running loop polls: the Escape state, a click on
 * Run, the state of the apply-to-screen button and one pass of pending events. FieldValue reads a
 * combo box's text through number entry with the given Min, Default and Max.
 */
#include "app/LoopWindow.h"

#include <QApplication>
#include <QComboBox>

#include "controls/DButton.h"
#include "numeric/DParser.h"

TMainLoopWindow::TMainLoopWindow(TDButton* Run, TDButton* ApplyToScreen, std::function<void()> Progress)
    : FRun(Run), FApplyToScreen(ApplyToScreen), FProgress(std::move(Progress)) {}

bool TMainLoopWindow::EscapePressed() { return ::EscapePressed(); }
void TMainLoopWindow::ClickRun() { FRun->Click(); }
bool TMainLoopWindow::ApplyToScreen() { return FApplyToScreen->Down(); }
void TMainLoopWindow::ProcessMessages() { QApplication::processEvents(); }

long double FieldValue(const QComboBox* Field, long double Min, long double Default, long double Max) {
  return NumberFromText(Field->currentText().toStdString(), true, nullptr, Min, Default, Max);
}
