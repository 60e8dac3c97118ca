/*
 * Lays out the Get H tab and shows the transistor's collector and base currents and its gain. The
 * four voltages come from outside through ShowTransistorGain, and RC and RB from the tab's own
 * fields. The tab has no buttons and no links.
 */
#include "tabs/GetHTab.h"

#include <QComboBox>

#include "tabparts/FieldEntry.h"
#include "controls/DEdit.h"
#include "controls/FormBuilder.h"
#include "instruments/FieldSettings.h"
#include "instruments/Measurements.h"
#include "tabs/ResultFields.h"

TGetHTab::TGetHTab(QWidget* Tab) : QObject(Tab) {
  AddCaptionLabel(Tab, "DLabel31", {16, 16, 49, 17}, "RC [Ohm]", true);
  ComboBoxURC = AddComboBox(Tab, "ComboBoxURC", {64, 16, 65, 21}, "1000", {});
  AddCaptionLabel(Tab, "DLabel30", {16, 40, 49, 17}, "RB [Ohm]", true);
  ComboBoxURB = AddComboBox(Tab, "ComboBoxURB", {64, 40, 65, 21}, "10000", {});
  AddCaptionLabel(Tab, "DLabel25", {16, 64, 49, 17}, "IC [A]", true);
  EditIC = AddReadOnlyEdit(Tab, "EditIC", {64, 64, 113, 21});
  AddCaptionLabel(Tab, "DLabel24", {16, 88, 49, 17}, "IB [A]", true);
  EditIB = AddReadOnlyEdit(Tab, "EditIB", {64, 88, 113, 21});
  AddCaptionLabel(Tab, "DLabel26", {16, 112, 49, 17}, "h21E [-]", true);
  EditH21E = AddReadOnlyEdit(Tab, "EditH21E", {64, 112, 113, 21});
  ImageGetH = AddPicture(Tab, "ImageGetH", {248, 8, 369, 345});
}

void TGetHTab::ShowTransistorGain(long double U1, long double U2, long double U3, long double U4) {
  const long double RC = FieldValue(ComboBoxURC, FieldURC);
  const long double RB = FieldValue(ComboBoxURB, FieldURB);
  const TTransistorValues V = ComputeTransistorGain(U1, U2, U3, U4, RC, RB);
  EditIC->ShowText(ResultText(V.IC));
  EditIB->ShowText(ResultText(V.IB));
  // IC and IB are shown on every call. The gain field is cleared when ComputeTransistorGain gives
  // no gain.
  EditH21E->ShowText(V.Gain ? ResultText(*V.Gain) : QString());
}
