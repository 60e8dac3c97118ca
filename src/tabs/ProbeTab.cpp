/*
 * Builds the Probe tab and runs the capture from its Run button. Run is a toggle: a click while
 * ProbeRunning is set only clears the flag, and any other click sets it and runs RunProbeCapture
 * in a TMainLoopWindow that refreshes the record count at its looks, then shows the loop rate and
 * the count. The viewer is made on the first Probe click, kept and redrawn on later ones, and
 * destroyed only by CloseViewer; its OnRecordsChanged callback refreshes the same count label.
 */
#include "tabs/ProbeTab.h"

#include <QApplication>

#include "tabparts/LoopWindow.h"
#include "tabparts/ProbeViewer.h"
#include "controls/DButton.h"
#include "controls/DLabel.h"
#include "controls/FormBuilder.h"
#include "services/Msg.h"
#include "instruments/Probe.h"

TProbeTab::TProbeTab(QWidget* Tab, TTabLinks Links) : QObject(Tab), FLinks(std::move(Links)) {
  AddCaptionLabel(Tab, "DLabel11", {8, 8, 33, 17}, "f [Hz]");
  LabelF = AddValueLabel(Tab, "LabelF", {40, 8, 49, 17});
  AddCaptionLabel(Tab, "DLabel5", {96, 8, 49, 17}, "Changes", true);
  LabelStatCount = AddValueLabel(Tab, "LabelStatCount", {152, 8, 81, 17});
  ButtonProbe = AddButton(Tab, "ButtonProbe", {240, 8, 73, 25}, "Run", true);
  ButtonProbe->SetHighlight(THighlight::hlBar);
  connect(ButtonProbe, &TDButton::Clicked, this, TabHandler(this, &TProbeTab::ButtonProbeClick));
  ButtonView = AddButton(Tab, "ButtonView", {328, 8, 73, 25}, "Probe");
  ButtonView->SetHighlight(THighlight::hlBar);
  connect(ButtonView, &TDButton::Clicked, this, TabHandler(this, &TProbeTab::ButtonViewClick));
}

void TProbeTab::ShowRecordCount() { LabelStatCount->SetCaption(QString::number(ProbeRecordCount)); }

void TProbeTab::ButtonViewClick() {
  if (!fProbe) {
    fProbe = new TfProbe(ButtonView->window());
    // The callback keeps the tab's count label in step with changes the viewer makes to the
    // records.
    fProbe->OnRecordsChanged = [this] { ShowRecordCount(); };
  } else {
    fProbe->Redraw();  // the picture shown when it was hidden may be of records since replaced
  }
  // Only the minimized flag is cleared from the window state, so the other state bits are kept and
  // show and raise then bring the viewer into sight.
  if (fProbe->isMinimized()) fProbe->setWindowState(fProbe->windowState() & ~Qt::WindowMinimized);
  fProbe->show();
  fProbe->raise();
  fProbe->activateWindow();
}

void TProbeTab::CloseViewer() {
  delete fProbe;
  fProbe = nullptr;
}

void TProbeTab::ButtonProbeClick() {
  // A second click can only arrive while the capture handles events, so this branch is the stop
  // request of a running capture.
  if (ProbeRunning) {
    ProbeRunning = false;  // the running capture ends at its next test of the flag
    return;
  }
  ProbeRunning = true;
  // The viewer's file commands are updated once with ProbeRunning set and again after the run, so
  // they follow the capture's state both ways.
  if (fProbe) fProbe->UpdateFileCommands();
  TMainLoopWindow Window(ButtonProbe, FLinks.ApplyToScreen, [this] { ShowRecordCount(); });
  QApplication::processEvents();
  const TProbeRun Run = RunProbeCapture(Window);
  // The button is released by code after the run; nothing else in this method lifts it.
  ButtonProbe->SetDown(false);
  if (fProbe) {
    fProbe->UpdateFileCommands();
    fProbe->Redraw();  // a shorter recording must not be looked at from beyond its end
  }
  LabelF->SetCaption(QString::number(ProbeLoopRate(Run)));
  ShowRecordCount();  // also after a run without looks
  // StoreFull means the capture stopped because the store was full, not by a click; the warning
  // gives the record count it reached.
  if (Run.StoreFull)
    ReportWarning("The probe store cannot hold more than %1 records; the capture ended there.",
                  {std::to_string(ProbeRecordCount)});
}
