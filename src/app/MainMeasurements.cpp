// The handlers of the measurement tabs and of In 8 and Out 8.

#include <QComboBox>

#include "app/FieldEntry.h"
#include "app/LoopWindow.h"
#include "app/ResultLists.h"
#include "app/Main.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "instruments/FieldSettings.h"
#include "instruments/Generator.h"
#include "instruments/Measurements.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "port/Clock.h"
#include "port/TickNumbers.h"
#include "port/RS232.h"

namespace {
// Formats through FormatFloatGeneral, so every result field on these tabs uses the same number
// notation.
QString General(long double X) { return QString::fromStdString(FormatFloatGeneral(X)); }

// The face of a result field: red marks a time-out or a line found high.
void MarkEdit(TDEdit* Edit, bool Red) {
  // When Red is false, the base colour is set to the palette's Button colour rather than left as
  // it was, so clearing a mark gives the field the button face.
  QPalette Pal = Edit->palette();
  Pal.setColor(QPalette::Base, Red ? QColor(Qt::red) : Pal.color(QPalette::Button));
  Edit->setPalette(Pal);
}
}  // namespace

// Both fields are read before any line is touched. The time and the resistance are shown even
// after a time-out, and only the red face of EditRR tells such a result apart. LineHighVoltage is
// read after ReadLineVoltages has run.
void TfMain::ButtonGetRClick() {
  const long double U = FieldValue(ComboBoxRU, FieldRU);
  const long double C = FieldValue(ComboBoxRC, FieldRC);
  ReadLineVoltages();
  const TChargeTime Charge = MeasureChargeTime();
  MarkEdit(EditRR, Charge.TimedOut);
  const long double T = Charge.Seconds();
  EditRT->ShowText(General(T));
  EditRR->ShowText(General(ResistanceFromTime(T, U, C, LineHighVoltage)));
}

void TfMain::ButtonClearRClick() {
  LineState.RTS = 0;  // the capacitor discharges before the next measurement
  // Clearing LineState.RTS only changes the stored state; this call is what hands it on.
  WriteOutputLines();
}

void TfMain::ButtonRunCClick() {
  const long double R2 = FieldValue(ComboBoxCR, FieldCR);
  const auto C = CapacitanceFrom(CountRisingEdges(), R2);
  // An empty optional from CapacitanceFrom blanks the field, so an earlier capacitance does not
  // stay next to a failed run.
  EditGetC->ShowText(C ? General(*C) : QString());
}

void TfMain::ButtonRunUClick() {
  const TChangeTimes Times = RunVoltageRamp();
  // The fields are read after the run: a refused one changes no result.
  const long double C = FieldValue(ComboBoxUC, FieldUC);
  const long double R = FieldValue(ComboBoxUR, FieldUR);
  const long double UMax = FieldValue(ComboBoxUMax, FieldUMax);
  const long double UMin = FieldValue(ComboBoxUMin, FieldUMin);
  // U and Edits are indexed by the line constants themselves, so the loop relies on rlCTS to rlDCD
  // being 0 to 3 in the order of Edits.
  long double U[4];
  TDEdit* const Edits[4] = {EditUCTS, EditUDSR, EditURI, EditUDCD};
  for (int Line = rlCTS; Line <= rlDCD; ++Line) {
    U[Line] = RampVoltage(Times[Line], UMin, UMax, R, C);
    // Each field shows the ramp voltage at which its line changed, then that moment in seconds, as
    // "voltage; time".
    Edits[Line]->ShowText(General(U[Line]) + "; " + General(TicksToSeconds(Times[Line])));
  }
  // The four voltages go over in CTS, DSR, RI, DCD order, which is the order ShowTransistorGain
  // names U1 to U4.
  ShowTransistorGain(U[rlCTS], U[rlDSR], U[rlRI], U[rlDCD]);
}

void TfMain::ShowTransistorGain(long double U1, long double U2, long double U3, long double U4) {
  const long double RC = FieldValue(ComboBoxURC, FieldURC);
  const long double RB = FieldValue(ComboBoxURB, FieldURB);
  const TTransistorValues V = ComputeTransistorGain(U1, U2, U3, U4, RC, RB);
  EditIC->ShowText(General(V.IC));
  EditIB->ShowText(General(V.IB));
  // IC and IB are always shown, but the gain only when ComputeTransistorGain gives one; otherwise
  // its field is blanked.
  EditH21E->ShowText(V.Gain ? General(*V.Gain) : QString());
}

void TfMain::ButtonClearUClick() {
  SetRampIdle();
  // The 100 ms pause comes between idling the ramp and reading the inputs, so the lines are read
  // after they have had that time to follow.
  SleepMs(100);
  ReadInputLines();
  MarkEdit(EditUCTS, LineState.CTS);
  MarkEdit(EditUDSR, LineState.DSR);
  MarkEdit(EditURI, LineState.RI);
  MarkEdit(EditUDCD, LineState.DCD);
}

void TfMain::ButtonRunFClick() {
  const TFrequencyRun Run = RunFrequencyCount();
  // This order (DCD, RI, DSR, CTS) is the one Run.Hertz(i) counts in, and it differs from the ramp
  // tab's CTS-first order.
  TDEdit* const Edits[4] = {EditFDCD, EditFRI, EditFDSR, EditFCTS};
  // A run with no ticks blanks all four fields and EditF2 instead of computing rates from a zero
  // time.
  for (int i = 0; i < 4; ++i) Edits[i]->ShowText(Run.Ticks > 0 ? General(Run.Hertz(i)) : QString());
  EditF2->ShowText(Run.Ticks > 0 ? General(Run.PassHertz()) : QString());
}

void TfMain::ButtonRunOut8Click() {
  // The field's value is cast to one byte for the transfer.
  const auto Byte = static_cast<uint8_t>(FieldValue(ComboBoxOData, FieldOut8Data));
  const int64_t Step = TicksOfPeriod(FieldValue(ComboBoxOClock, FieldOut8Clock));
  const TTransferRun Run = RunOut8(Byte, Step);
  // Only a run that counted ticks writes the rate; otherwise EditOut8f keeps what it showed
  // before.
  if (Run.Ticks > 0) EditOut8f->ShowText(QString::number(Run.Hertz()));
}

void TfMain::ButtonClearOut8Click() { ClearClockLines(); }

void TfMain::ButtonRunIn8Click() {
  if (In8Running) {
    In8Running = false;  // a second click at a look: the run ends there
    return;
  }
  const int64_t Step = TicksOfPeriod(FieldValue(ComboBox3, FieldIn8Clock));
  // The window is built around ButtonRunIn8 and ButtonApplyToScreen; its third argument is a
  // callback that does nothing here.
  TMainLoopWindow Looks(ButtonRunIn8, ButtonApplyToScreen, [] {});
  const TIn8Run Run = RunIn8(Step, Looks);
  // A run stopped inside its first clock step measured no rate: an earlier run's must not stand.
  EditIn8f->ShowText(Run.Ticks > 0 ? QString::number(Run.Hertz()) : "");
  // Each record is appended as "time: value" after the lines of earlier runs, because nothing here
  // empties MemoI first.
  for (const TIn8Record& Record : Run.Records)
    AddLineToList(MemoI, QString("%1: %2").arg(Record.Time).arg(Record.Value));
}

// Same action as the Out 8 clear button.
void TfMain::ButtonClearIn8Click() { ClearClockLines(); }
