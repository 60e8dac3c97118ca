/*
 * Lays out the Get R tab. Get R reads U and C, refreshes the line voltages, times the charge of
 * the capacitor, and shows the time and the resistance worked out from it. Clear drops RTS so the
 * capacitor can discharge before the next run. Add and Save As keep the resistances in the memo.
 */
#include "tabs/GetRTab.h"

#include <QComboBox>

#include "tabparts/FieldEntry.h"
#include "tabparts/ResultLists.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "controls/FormBuilder.h"
#include "instruments/FieldSettings.h"
#include "instruments/Generator.h"
#include "instruments/Measurements.h"
#include "port/RS232.h"
#include "tabs/ResultFields.h"

TGetRTab::TGetRTab(QWidget* Tab, TTabLinks Links) : QObject(Tab), FLinks(std::move(Links)) {
  AddCaptionLabel(Tab, "DLabel14", {8, 8, 33, 21}, "U [V]", true);
  ComboBoxRU = AddComboBox(Tab, "ComboBoxRU", {40, 8, 57, 21}, "2", {});
  AddCaptionLabel(Tab, "DLabel15", {104, 8, 33, 21}, "C [F]", true);
  ComboBoxRC = AddComboBox(Tab, "ComboBoxRC", {136, 8, 57, 21}, "1e-6", {});
  ButtonGetR = AddButton(Tab, "ButtonGetR", {200, 8, 65, 25}, "Get R");
  AddCaptionLabel(Tab, "DLabel38", {8, 40, 49, 21}, "t [s]", true);
  EditRT = AddReadOnlyEdit(Tab, "EditRT", {56, 40, 113, 21});
  AddCaptionLabel(Tab, "DLabel16", {8, 64, 49, 21}, "R [Ohm]", true);
  EditRR = AddReadOnlyEdit(Tab, "EditRR", {56, 64, 113, 21});
  ButtonClearR = AddButton(Tab, "ButtonClearR", {200, 64, 65, 25}, "Clear");
  MemoR = AddMemo(Tab, "MemoR", {8, 96, 225, 177});
  ButtonAddR = AddButton(Tab, "ButtonAddR", {8, 280, 49, 17}, "Add");
  ButtonSaveAsR = AddButton(Tab, "ButtonSaveAsR", {120, 280, 65, 17}, "Save As...");
  ImageGetR = AddPicture(Tab, "ImageGetR", {344, 8, 273, 353});
  connect(ButtonGetR, &TDButton::Clicked, this, TabHandler(this, &TGetRTab::ButtonGetRClick));
  connect(ButtonClearR, &TDButton::Clicked, this, TabHandler(this, &TGetRTab::ButtonClearRClick));
  connect(ButtonAddR, &TDButton::Clicked, this, TabHandler(this, &TGetRTab::ButtonAddRClick));
  connect(ButtonSaveAsR, &TDButton::Clicked, this, [this] { FLinks.SaveList(MemoR); });
}

void TGetRTab::ButtonGetRClick() {
  // Both fields are read before anything is measured, so a refused value stops the click before
  // the port is touched.
  const long double U = FieldValue(ComboBoxRU, FieldRU);
  const long double C = FieldValue(ComboBoxRC, FieldRC);
  // The voltages are read first because ResistanceFromTime works with LineHighVoltage.
  FLinks.ReadLineVoltages();
  const TChargeTime Charge = MeasureChargeTime();
  // The R field is marked by whether the charge timed out. The time and the resistance are still
  // shown either way.
  MarkResult(EditRR, Charge.TimedOut);
  const long double T = Charge.Seconds();
  EditRT->ShowText(ResultText(T));
  EditRR->ShowText(ResultText(ResistanceFromTime(T, U, C, LineHighVoltage)));
}

void TGetRTab::ButtonClearRClick() {
  LineState.RTS = 0;  // the capacitor discharges before the next measurement
  // The change in LineState is sent to the port only by this call.
  WriteOutputLines();
}

// Only the resistance is added to the list, not the time.
void TGetRTab::ButtonAddRClick() { AddFieldsToList(MemoR, {EditRR}); }
