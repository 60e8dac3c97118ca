/*
 * Lays out the Get F tab. One frequency count fills the four line fields and the loop-rate field,
 * and Add and Save As keep the results in the memo list through the shared links. The tab has no
 * settings of its own: each click of Run counts afresh.
 */
#include "tabs/GetFTab.h"

#include "tabparts/ResultLists.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "controls/FormBuilder.h"
#include "instruments/Measurements.h"
#include "tabs/ResultFields.h"

TGetFTab::TGetFTab(QWidget* Tab, TTabLinks Links) : QObject(Tab), FLinks(std::move(Links)) {
  AddCaptionLabel(Tab, "DLabel32", {8, 12, 65, 17}, "f [Hz] (DCD)", true);
  EditFDCD = AddReadOnlyEdit(Tab, "EditFDCD", {72, 8, 113, 21});
  ButtonRunF = AddButton(Tab, "ButtonRunF", {200, 8, 65, 25}, "Run");
  AddCaptionLabel(Tab, "DLabel41", {8, 36, 65, 17}, "f [Hz] (RI", true);
  EditFRI = AddReadOnlyEdit(Tab, "EditFRI", {72, 32, 113, 21});
  AddCaptionLabel(Tab, "DLabel42", {8, 60, 65, 17}, "f [Hz] (DSR)", true);
  EditFDSR = AddReadOnlyEdit(Tab, "EditFDSR", {72, 56, 113, 21});
  AddCaptionLabel(Tab, "DLabel43", {8, 84, 65, 17}, "f [Hz] (CTS)", true);
  EditFCTS = AddReadOnlyEdit(Tab, "EditFCTS", {72, 80, 113, 21});
  AddCaptionLabel(Tab, "DLabel33", {8, 108, 65, 17}, "Read f [Hz]", true);
  EditF2 = AddReadOnlyEdit(Tab, "EditF2", {72, 104, 113, 21});
  MemoF = AddMemo(Tab, "MemoF", {8, 144, 225, 177});
  ButtonAddF = AddButton(Tab, "ButtonAddF", {8, 328, 49, 17}, "Add");
  ButtonSaveAsF = AddButton(Tab, "ButtonSaveAsF", {120, 328, 65, 17}, "Save As...");
  ImageGetF = AddPicture(Tab, "ImageGetF", {280, 8, 337, 353});
  connect(ButtonRunF, &TDButton::Clicked, this, TabHandler(this, &TGetFTab::ButtonRunFClick));
  connect(ButtonAddF, &TDButton::Clicked, this, TabHandler(this, &TGetFTab::ButtonAddFClick));
  connect(ButtonSaveAsF, &TDButton::Clicked, this, [this] { FLinks.SaveList(MemoF); });
}

void TGetFTab::ButtonRunFClick() {
  const TFrequencyRun Run = RunFrequencyCount();
  // Hertz(i) is shown in Edits[i], so index 0 goes to DCD, 1 to RI, 2 to DSR and 3 to CTS. A
  // change of either order must keep the two in step.
  TDEdit* const Edits[4] = {EditFDCD, EditFRI, EditFDSR, EditFCTS};
  // A run that counted no ticks clears all five fields instead of dividing by its zero length.
  for (int i = 0; i < 4; ++i) Edits[i]->ShowText(Run.Ticks > 0 ? ResultText(Run.Hertz(i)) : QString());
  EditF2->ShowText(Run.Ticks > 0 ? ResultText(Run.PassHertz()) : QString());
}

// Only the four line frequencies go into the list. The loop rate in EditF2 is not added.
void TGetFTab::ButtonAddFClick() { AddFieldsToList(MemoF, {EditFDCD, EditFRI, EditFDSR, EditFCTS}); }
