// The handlers of the measurement tabs and of In 8 and Out 8.

#include <QComboBox>

#include "app/FieldEntry.h"
#include "app/LoopWindow.h"
#include "app/ResultLists.h"
#include "app/Main.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "instruments/Generator.h"
#include "instruments/Measurements.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"
#include "port/RS232.h"

namespace {
QString General(long double X) { return QString::fromStdString(FormatFloatGeneral(X)); }

// The face of a result field: red marks a time-out or a line found high.
void MarkEdit(TDEdit* Edit, bool Red) {
  QPalette Pal = Edit->palette();
  Pal.setColor(QPalette::Base, Red ? QColor(Qt::red) : Pal.color(QPalette::Button));
  Edit->setPalette(Pal);
}
}  // namespace

void TfMain::ButtonGetRClick() {
  const long double U = FieldValue(ComboBoxRU, 0, 13.5L, 30);
  const long double C = FieldValue(ComboBoxRC, 1e-15L, 0.000001L, 1);
  ReadLineVoltages();
  const TChargeTime Charge = MeasureChargeTime();
  MarkEdit(EditRR, Charge.TimedOut);
  const long double T = Charge.Seconds();
  EditRT->ShowText(General(T));
  EditRR->ShowText(General(ResistanceFromTime(T, U, C, LineHighVoltage)));
}

void TfMain::ButtonClearRClick() {
  LineState.RTS = 0;  // the capacitor discharges before the next measurement
  WriteOutputLines();
}

void TfMain::ButtonRunCClick() {
  const long double R2 = FieldValue(ComboBoxCR, 1, 1000000, 1e20L);
  const auto C = CapacitanceFrom(CountRisingEdges(), R2);
  EditGetC->ShowText(C ? General(*C) : QString());
}

void TfMain::ButtonRunUClick() {
  const TChangeTimes Times = RunVoltageRamp();
  // The fields are read after the run: a refused one changes no result.
  const long double C = FieldValue(ComboBoxUC, 1e-15L, 0.0000001L, 1);
  const long double R = FieldValue(ComboBoxUR, 1, 100000, 1000000000);
  const long double UMax = FieldValue(ComboBoxUMax, -30, 7.5L, 30);
  const long double UMin = FieldValue(ComboBoxUMin, -30, -7.5L, 30);
  long double U[4];
  TDEdit* const Edits[4] = {EditUCTS, EditUDSR, EditURI, EditUDCD};
  for (int Line = rlCTS; Line <= rlDCD; ++Line) {
    U[Line] = RampVoltage(Times[Line], UMin, UMax, R, C);
    Edits[Line]->ShowText(General(U[Line]) + "; " + General(TicksToSeconds(Times[Line])));
  }
  ShowTransistorGain(U[rlCTS], U[rlDSR], U[rlRI], U[rlDCD]);
}

void TfMain::ShowTransistorGain(long double U1, long double U2, long double U3, long double U4) {
  const long double RC = FieldValue(ComboBoxURC, 1, 1000, 1000000000);
  const long double RB = FieldValue(ComboBoxURB, 1, 10000, 1000000000);
  const TTransistorValues V = ComputeTransistorGain(U1, U2, U3, U4, RC, RB);
  EditIC->ShowText(General(V.IC));
  EditIB->ShowText(General(V.IB));
  EditH21E->ShowText(V.Gain ? General(*V.Gain) : QString());
}

void TfMain::ButtonClearUClick() {
  SetRampIdle();
  SleepMs(100);
  ReadInputLines();
  MarkEdit(EditUCTS, LineState.CTS);
  MarkEdit(EditUDSR, LineState.DSR);
  MarkEdit(EditURI, LineState.RI);
  MarkEdit(EditUDCD, LineState.DCD);
}

void TfMain::ButtonRunFClick() {
  const TFrequencyRun Run = RunFrequencyCount();
  TDEdit* const Edits[4] = {EditFDCD, EditFRI, EditFDSR, EditFCTS};
  for (int i = 0; i < 4; ++i) Edits[i]->ShowText(Run.Ticks > 0 ? General(Run.Hertz(i)) : QString());
  EditF2->ShowText(Run.Ticks > 0 ? General(Run.PassHertz()) : QString());
}

void TfMain::ButtonRunOut8Click() {
  const auto Byte = static_cast<uint8_t>(
      CardinalFromText(ComboBoxOData->currentText().toStdString(), true, 0, 170, 255, 1, nullptr));
  const int64_t Step = TicksOfPeriod(FieldValue(ComboBoxOClock, 1, 1000, 1000000));
  const TTransferRun Run = RunOut8(Byte, Step);
  if (Run.Ticks > 0) EditOut8f->ShowText(QString::number(Run.Hertz()));
}

void TfMain::ButtonClearOut8Click() { ClearClockLines(); }

void TfMain::ButtonRunIn8Click() {
  if (In8Running) {
    In8Running = false;  // a second click at a look: the run ends there
    return;
  }
  const int64_t Step = TicksOfPeriod(FieldValue(ComboBox3, 1, 1000, 1000000));
  TMainLoopWindow Looks(ButtonRunIn8, ButtonApplyToScreen, [] {});
  const TIn8Run Run = RunIn8(Step, Looks);
  // A run stopped inside its first clock step measured no rate: an earlier run's must not stand.
  EditIn8f->ShowText(Run.Ticks > 0 ? QString::number(Run.Hertz()) : "");
  for (const TIn8Record& Record : Run.Records)
    AddLineToList(MemoI, QString("%1: %2").arg(Record.Time).arg(Record.Value));
}

void TfMain::ButtonClearIn8Click() { ClearClockLines(); }
