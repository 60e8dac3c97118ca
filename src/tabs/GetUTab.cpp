/*
 * Lays out the Get U tab. A run of the voltage ramp yields one change time per input line. Each
 * time is turned into a voltage from UMin, UMax, R and C, shown beside the time, and passed to
 * OnVoltages. Clear puts the ramp to idle and marks each field by its line's state. Add and Save
 * As keep results in the memo through the shared links.
 */
#include "tabs/GetUTab.h"

#include <QComboBox>

#include "tabparts/FieldEntry.h"
#include "tabparts/NumberItems.h"
#include "tabparts/ResultLists.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "controls/FormBuilder.h"
#include "instruments/FieldSettings.h"
#include "instruments/Measurements.h"
#include "clock/Clock.h"
#include "port/RS232.h"
#include "clock/TickNumbers.h"
#include "tabs/ResultFields.h"

TGetUTab::TGetUTab(QWidget* Tab, TTabLinks Links) : QObject(Tab), FLinks(std::move(Links)) {
  AddCaptionLabel(Tab, "DLabel40", {8, 8, 33, 21}, "U [V]", true);
  ComboBoxUMax = AddComboBox(Tab, "ComboBoxUMax", {56, 8, 65, 21}, NumberItem(7.5L), {});
  AddCaptionLabel(Tab, "DLabel44", {128, 8, 33, 21}, "U [V]", true);
  ComboBoxUMin = AddComboBox(Tab, "ComboBoxUMin", {176, 8, 65, 21}, NumberItem(-7.5L), {});
  AddCaptionLabel(Tab, "DLabel21", {8, 32, 33, 21}, "C [F]", true);
  ComboBoxUC = AddComboBox(Tab, "ComboBoxUC", {56, 32, 65, 21}, "100e-9", {});
  ButtonRunU = AddButton(Tab, "ButtonRunU", {168, 32, 65, 25}, "Run");
  AddCaptionLabel(Tab, "DLabel22", {8, 56, 49, 21}, "R [Ohm]", true);
  ComboBoxUR = AddComboBox(Tab, "ComboBoxUR", {56, 56, 65, 21}, "1e5", {});
  ButtonClearU = AddButton(Tab, "ButtonClearU", {168, 56, 65, 25}, "Clear");
  MemoU = AddMemo(Tab, "MemoU", {8, 88, 225, 137});
  ButtonAddU = AddButton(Tab, "ButtonAddU", {8, 232, 49, 17}, "Add");
  ButtonSaveAsU = AddButton(Tab, "ButtonSaveAsU", {120, 232, 65, 17}, "Save As...");
  AddCaptionLabel(Tab, "DLabel23", {8, 264, 65, 17}, "U1 [V] (CTS)", true);
  EditUCTS = AddReadOnlyEdit(Tab, "EditUCTS", {72, 264, 113, 21});
  AddCaptionLabel(Tab, "DLabel27", {8, 288, 65, 17}, "U2 [V] (DSR)", true);
  EditUDSR = AddReadOnlyEdit(Tab, "EditUDSR", {72, 288, 113, 21});
  AddCaptionLabel(Tab, "DLabel28", {8, 312, 65, 17}, "U3 [V] (RI)", true);
  EditURI = AddReadOnlyEdit(Tab, "EditURI", {72, 312, 113, 21});
  AddCaptionLabel(Tab, "DLabel29", {8, 336, 65, 17}, "U4 [V] (DCD)", true);
  EditUDCD = AddReadOnlyEdit(Tab, "EditUDCD", {72, 336, 113, 21});
  ImageGetU = AddPicture(Tab, "ImageGetU", {256, 8, 353, 345});
  connect(ButtonRunU, &TDButton::Clicked, this, TabHandler(this, &TGetUTab::ButtonRunUClick));
  connect(ButtonClearU, &TDButton::Clicked, this, TabHandler(this, &TGetUTab::ButtonClearUClick));
  connect(ButtonAddU, &TDButton::Clicked, this, TabHandler(this, &TGetUTab::ButtonAddUClick));
  connect(ButtonSaveAsU, &TDButton::Clicked, this, [this] { FLinks.SaveList(MemoU); });
}

void TGetUTab::ButtonRunUClick() {
  const TChangeTimes Times = RunVoltageRamp();
  // The fields are read after the run: a refused one changes no result.
  const long double C = FieldValue(ComboBoxUC, FieldUC);
  const long double R = FieldValue(ComboBoxUR, FieldUR);
  const long double UMax = FieldValue(ComboBoxUMax, FieldUMax);
  const long double UMin = FieldValue(ComboBoxUMin, FieldUMin);
  long double U[4];
  TDEdit* const Edits[4] = {EditUCTS, EditUDSR, EditURI, EditUDCD};
  // U and Edits are indexed by the line constants, so the field order CTS, DSR, RI, DCD must match
  // rlCTS to rlDCD in turn.
  for (int Line = rlCTS; Line <= rlDCD; ++Line) {
    U[Line] = RampVoltage(Times[Line], UMin, UMax, R, C);
    // Each field shows the voltage, then the change time in seconds, after a semicolon.
    Edits[Line]->ShowText(ResultText(U[Line]) + "; " + ResultText(TicksToSeconds(Times[Line])));
  }
  // With no handler set, the voltages are only shown. The call passes them in the order U1 (CTS)
  // to U4 (DCD).
  if (OnVoltages) OnVoltages(U[rlCTS], U[rlDSR], U[rlRI], U[rlDCD]);
}

void TGetUTab::ButtonClearUClick() {
  // The ramp is set to idle and given 100 ms before the input lines are read.
  SetRampIdle();
  SleepMs(100);
  ReadInputLines();
  // Each line's field is marked from the state just read, so a line that stays set after Clear can
  // be seen.
  MarkResult(EditUCTS, LineState.CTS);
  MarkResult(EditUDSR, LineState.DSR);
  MarkResult(EditURI, LineState.RI);
  MarkResult(EditUDCD, LineState.DCD);
}

// Only the CTS field is added to the list.
void TGetUTab::ButtonAddUClick() { AddFieldsToList(MemoU, {EditUCTS}); }
