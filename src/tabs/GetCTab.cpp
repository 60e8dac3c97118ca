/*
 * Lays out the Get C tab and handles its three buttons. Run reads R2, counts rising edges and
 * shows the capacitance that CapacitanceFrom gives. Add copies the result field into the memo, and
 * Save As hands the memo to the shared save link.
 */
#include "tabs/GetCTab.h"

#include <QComboBox>

#include "tabparts/FieldEntry.h"
#include "tabparts/ResultLists.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "controls/FormBuilder.h"
#include "instruments/FieldSettings.h"
#include "instruments/Measurements.h"
#include "tabs/ResultFields.h"

TGetCTab::TGetCTab(QWidget* Tab, TTabLinks Links) : QObject(Tab), FLinks(std::move(Links)) {
  AddCaptionLabel(Tab, "DLabel37", {8, 12, 65, 17}, "C [F]", true);
  EditGetC = AddReadOnlyEdit(Tab, "EditGetC", {72, 8, 113, 21});
  ButtonRunC = AddButton(Tab, "ButtonRunC", {200, 8, 65, 25}, "Run");
  AddCaptionLabel(Tab, "DLabel45", {8, 36, 65, 17}, "R2 [Ohm]", true);
  ComboBoxCR = AddComboBox(Tab, "ComboBoxCR", {72, 32, 65, 21}, "", {});
  MemoC = AddMemo(Tab, "MemoC", {8, 72, 225, 177});
  ButtonAddC = AddButton(Tab, "ButtonAddC", {8, 256, 49, 17}, "Add");
  ButtonSaveAsC = AddButton(Tab, "ButtonSaveAsC", {120, 256, 65, 17}, "Save As...");
  ImageGetC = AddPicture(Tab, "ImageGetC", {280, 8, 337, 353});
  connect(ButtonRunC, &TDButton::Clicked, this, TabHandler(this, &TGetCTab::ButtonRunCClick));
  connect(ButtonAddC, &TDButton::Clicked, this, TabHandler(this, &TGetCTab::ButtonAddCClick));
  connect(ButtonSaveAsC, &TDButton::Clicked, this, [this] { FLinks.SaveList(MemoC); });
}

void TGetCTab::ButtonRunCClick() {
  // R2 is read before the count starts, so a refused R2 stops the click before any edges are
  // counted.
  const long double R2 = FieldValue(ComboBoxCR, FieldCR);
  const auto C = CapacitanceFrom(CountRisingEdges(), R2);
  // When no capacitance comes back the field is cleared, so an earlier result does not stay next
  // to a new run.
  EditGetC->ShowText(C ? ResultText(*C) : QString());
}

void TGetCTab::ButtonAddCClick() { AddFieldsToList(MemoC, {EditGetC}); }
