// The probe viewer's time axis and its Go menu: the view of the time axis kept with the scroll
// bar, its zooms, and cursor A moved to a time, the first or last record, or a line's change.

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <climits>
#include <cmath>

#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"
#include "frame/ErrorBox.h"
#include "instruments/Probe.h"
#include "instruments/ProbeNavigation.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"

void TfProbe::CreateGoMenu() {
  Go1 = menuBar()->addMenu("Go");
  Go1->setObjectName("Go1");
  const auto Add = [this](const char* Name, const char* Caption, const char* Keys, void (TfProbe::*Handler)()) {
    QAction* Item = Go1->addAction(Caption, this, ErrorsToBox([this, Handler] { (this->*Handler)(); }));
    Item->setObjectName(Name);
    Item->setShortcut(QKeySequence(Keys));
    return Item;
  };
  GoToTime1 = Add("GoToTime1", "Go to Time...", "Ctrl+G", &TfProbe::GoToTime1Click);
  FirstRecord1 = Add("FirstRecord1", "First Record", "Home", &TfProbe::FirstRecord1Click);
  LastRecord1 = Add("LastRecord1", "Last Record", "End", &TfProbe::LastRecord1Click);
  Go1->addSeparator();
  NextEdge1 = Add("NextEdge1", "Next Edge", "Ctrl+Right", &TfProbe::NextEdge1Click);
  PreviousEdge1 = Add("PreviousEdge1", "Previous Edge", "Ctrl+Left", &TfProbe::PreviousEdge1Click);
  EdgeLineGroup = new QActionGroup(this);
  for (int Line = 0; Line < 4; ++Line) {
    EdgeLines[Line] = Go1->addAction(QString("Edges of %1").arg(LineNames[Line]), this, [this, Line] { EdgeLine = Line; });
    EdgeLines[Line]->setObjectName(QString("EdgeLine%1").arg(LineNames[Line]));
    EdgeLines[Line]->setCheckable(true);
    EdgeLines[Line]->setShortcut(QKeySequence(QString::number(Line + 1)));
    EdgeLineGroup->addAction(EdgeLines[Line]);
  }
  EdgeLines[EdgeLine]->setChecked(true);
}

// ---- the time axis and the scroll bar

void TfProbe::UpdateTimeAxis() {
  const bool WasFitted = Axis.Scale == Axis.FitScale() && Axis.Left == 0;  // and stays so in a new width
  Axis.W = ImageP->width();
  Axis.Span = RecordingTicks();
  if (Axis.Scale <= 0 || WasFitted) {
    Axis.Fit();  // a new recording, or the mode just chosen
  } else {
    if (ImageP->OfsX() != FAxisOfs) Axis.SetOffsetPixels(int64_t(ImageP->OfsX()) * ImageP->ScrollStepX());
    Axis.Clamp();
  }
  SyncTimeScrollBar();
}

void TfProbe::SyncTimeScrollBar() {
  ImageP->SetScrollStepX(Axis.ScrollStep());
  ImageP->SetUserArea({0, 0, std::max(Axis.ContentSteps() - 1, 0), 0});  // inclusive
  ImageP->ScrollTo(int(std::min<int64_t>(Axis.OffsetPixels() / Axis.ScrollStep(), INT_MAX)), 0);
  FAxisOfs = ImageP->OfsX();
}

void TfProbe::ScrollTimeBy(int64_t Pixels) {
  UpdateTimeAxis();
  Axis.SetOffsetPixels(Axis.OffsetPixels() + Pixels);
  SyncTimeScrollBar();
  ImageP->Invalidate();
}

void TfProbe::SetTimeAxis(bool On) {
  if (On == ProbeTimeAxis) return;
  // The view stays on the record at its left edge when going back to the columns.
  const double Left = On ? 0 : PlaceOfTicks(Axis.Left);
  ProbeTimeAxis = On;
  TimeAxis1->setChecked(On);
  Axis.Scale = 0;  // the whole recording first
  FAxisOfs = -1;
  ImageP->SetScrollStepX(1);
  Redraw();
  if (!On) {
    ScrollToPixels(std::llround(Left * UsableProbeZoom(ProbeZoom)));
    ImageP->Invalidate();
  }
}

void TfProbe::ZoomFit1Click() {
  if (!ProbeTimeAxis) return SetProbeZoom(DefaultProbeZoom);
  Axis.Scale = 0;
  Redraw();
}

void TfProbe::ZoomCursors1Click() {
  if (!Cursors.Both()) return;
  if (ProbeTimeAxis) {
    UpdateTimeAxis();
    Axis.ShowSpan(TicksAtPlace(Cursors.A), TicksAtPlace(Cursors.B));
    SyncTimeScrollBar();
    ImageP->Invalidate();
    return;
  }
  // Columns: the widest that shows both cursors, the left one at the left margin.
  const double Span = std::max(std::fabs(Cursors.B - Cursors.A), 1.0);
  const int Plot = ImageP->width() - TProbeLayout::LeftMargin - TProbeLayout::RightMargin;
  SetProbeZoom(std::clamp(int32_t(Plot / Span), MinProbeZoom, MaxProbeZoom));
  ScrollToPixels(std::llround(std::min(Cursors.A, Cursors.B) * ProbeZoom));
  ImageP->Invalidate();
}

// ---- cursor A to a place

double TfProbe::CursorX(double Place) const {
  if (ProbeTimeAxis) return Axis.XOfTicks(TicksAtPlace(Place));
  return Layout().XOfPlace(Place);
}

void TfProbe::GoToPlace(double Place) {
  if (ProbeRecordCount <= 0) return;
  Cursors.A = std::clamp(Place, 0.0, double(ProbeRecordCount - 1));
  Cursors.HasA = true;
  UpdateContentWidth();
  const double X = CursorX(Cursors.A);
  if (X < TProbeLayout::LeftMargin || X >= ImageP->width() - TProbeLayout::RightMargin) {  // into the view's middle
    if (ProbeTimeAxis) {
      Axis.CentreOn(TicksAtPlace(Cursors.A));
      SyncTimeScrollBar();
    } else {
      ScrollToPixels(std::llround(Cursors.A * UsableProbeZoom(ProbeZoom)) - ImageP->width() / 2);
    }
  }
  ShowReadout();
  ImageP->Invalidate();
}

void TfProbe::GoToTime1Click() {
  if (ProbeRecordCount <= 0) return;
  const std::string Separator = locale().decimalPoint().toStdString();
  QInputDialog Dialog(this);
  Dialog.setObjectName("GoToTimeDialog");
  Dialog.setWindowTitle("Go to Time");
  Dialog.setLabelText("Time after the first record in seconds\n(m, u, n for milli-, micro-, nanoseconds: 1.5m, 1500u):");
  Dialog.setTextValue(QString::fromStdString(
      FormatCounterSeconds(FractionalTicksToSeconds(TicksAtPlace(Cursors.HasA ? Cursors.A : 0)), Separator)));
  const bool Confirmed = Dialog.exec() == QDialog::Accepted;
  activateWindow();  // the keys go to the viewer again, also where no window manager hands them back
  if (!Confirmed) return;
  const long double Seconds = SecondsFromText(Dialog.textValue().toStdString(), true);  // a refused text: its box
  GoToPlace(PlaceOfTicks(SecondsToTicks(Seconds)));
}

void TfProbe::FirstRecord1Click() { GoToPlace(0); }

void TfProbe::LastRecord1Click() { GoToPlace(ProbeRecordCount - 1); }

double TfProbe::SearchPlace() const {
  if (Cursors.HasA) return Cursors.A;
  if (ProbeTimeAxis) return PlaceOfTicks(Axis.TicksAtX(ImageP->width() / 2.0));
  return Layout().PlaceAtX(ImageP->width() / 2);
}

void TfProbe::NextEdge1Click() {
  const int32_t Found = NextChange(EdgeLine, int32_t(std::floor(SearchPlace())));
  if (Found >= 0) GoToPlace(Found);
}

void TfProbe::PreviousEdge1Click() {
  const int32_t Found = PreviousChange(EdgeLine, int32_t(std::ceil(SearchPlace())));
  if (Found >= 0) GoToPlace(Found);
}
