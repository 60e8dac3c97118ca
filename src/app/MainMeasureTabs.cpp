// The controls of the measurement tabs (Get R, Get U, Get H, Get F, Get C) and of In 8 and Out 8.

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>

#include "app/Main.h"
#include "app/NumberItems.h"
#include "app/ResultLists.h"
#include "frame/FileDialog.h"
#include "services/Files.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DLabel.h"
#include "controls/DMemo.h"
#include "controls/FormBuilder.h"

// Builds the Get R, Get U, Get H, Get F and Get C pages, with each control on the sheet of its
// page and named as its member. Each rectangle reads left, top, width, height. The Add and Save As
// buttons made here are wired later by ConnectResultLists, so this must run before
// CreateTransferTabs.
void TfMain::CreateMeasurementTabs() {
  QWidget* Tab = Sheet(pgGetR);
  DLabel14 = AddCaptionLabel(Tab, "DLabel14", {8, 8, 33, 21}, "U [V]", true);
  ComboBoxRU = AddComboBox(Tab, "ComboBoxRU", {40, 8, 57, 21}, "2", {});
  DLabel15 = AddCaptionLabel(Tab, "DLabel15", {104, 8, 33, 21}, "C [F]", true);
  ComboBoxRC = AddComboBox(Tab, "ComboBoxRC", {136, 8, 57, 21}, "1e-6", {});
  ButtonGetR = AddButton(Tab, "ButtonGetR", {200, 8, 65, 25}, "Get R");
  DLabel38 = AddCaptionLabel(Tab, "DLabel38", {8, 40, 49, 21}, "t [s]", true);
  // The read-only edits hold the results of a measurement; the combo boxes hold what the user
  // enters.
  EditRT = AddReadOnlyEdit(Tab, "EditRT", {56, 40, 113, 21});
  DLabel16 = AddCaptionLabel(Tab, "DLabel16", {8, 64, 49, 21}, "R [Ohm]", true);
  EditRR = AddReadOnlyEdit(Tab, "EditRR", {56, 64, 113, 21});
  ButtonClearR = AddButton(Tab, "ButtonClearR", {200, 64, 65, 25}, "Clear");
  MemoR = AddMemo(Tab, "MemoR", {8, 96, 225, 177});
  ButtonAddR = AddButton(Tab, "ButtonAddR", {8, 280, 49, 17}, "Add");
  ButtonSaveAsR = AddButton(Tab, "ButtonSaveAsR", {120, 280, 65, 17}, "Save As...");
  ImageGetR = AddPicture(Tab, "ImageGetR", {344, 8, 273, 353});
  // Only Get R and Clear are connected here; this page's Add and Save As are connected in
  // ConnectResultLists.
  connect(ButtonGetR, &TDButton::Clicked, this, Handler(&TfMain::ButtonGetRClick));
  connect(ButtonClearR, &TDButton::Clicked, this, Handler(&TfMain::ButtonClearRClick));

  Tab = Sheet(pgGetU);
  DLabel40 = AddCaptionLabel(Tab, "DLabel40", {8, 8, 33, 21}, "U [V]", true);
  // Only the two fractional starting values, 7.5 and -7.5, go through NumberItem; every other
  // starting text here is written without a decimal point.
  ComboBoxUMax = AddComboBox(Tab, "ComboBoxUMax", {56, 8, 65, 21}, NumberItem(7.5L), {});
  DLabel44 = AddCaptionLabel(Tab, "DLabel44", {128, 8, 33, 21}, "U [V]", true);
  ComboBoxUMin = AddComboBox(Tab, "ComboBoxUMin", {176, 8, 65, 21}, NumberItem(-7.5L), {});
  DLabel21 = AddCaptionLabel(Tab, "DLabel21", {8, 32, 33, 21}, "C [F]", true);
  ComboBoxUC = AddComboBox(Tab, "ComboBoxUC", {56, 32, 65, 21}, "100e-9", {});
  ButtonRunU = AddButton(Tab, "ButtonRunU", {168, 32, 65, 25}, "Run");
  DLabel22 = AddCaptionLabel(Tab, "DLabel22", {8, 56, 49, 21}, "R [Ohm]", true);
  ComboBoxUR = AddComboBox(Tab, "ComboBoxUR", {56, 56, 65, 21}, "1e5", {});
  ButtonClearU = AddButton(Tab, "ButtonClearU", {168, 56, 65, 25}, "Clear");
  MemoU = AddMemo(Tab, "MemoU", {8, 88, 225, 137});
  ButtonAddU = AddButton(Tab, "ButtonAddU", {8, 232, 49, 17}, "Add");
  ButtonSaveAsU = AddButton(Tab, "ButtonSaveAsU", {120, 232, 65, 17}, "Save As...");
  DLabel23 = AddCaptionLabel(Tab, "DLabel23", {8, 264, 65, 17}, "U1 [V] (CTS)", true);
  EditUCTS = AddReadOnlyEdit(Tab, "EditUCTS", {72, 264, 113, 21});
  DLabel27 = AddCaptionLabel(Tab, "DLabel27", {8, 288, 65, 17}, "U2 [V] (DSR)", true);
  EditUDSR = AddReadOnlyEdit(Tab, "EditUDSR", {72, 288, 113, 21});
  DLabel28 = AddCaptionLabel(Tab, "DLabel28", {8, 312, 65, 17}, "U3 [V] (RI)", true);
  EditURI = AddReadOnlyEdit(Tab, "EditURI", {72, 312, 113, 21});
  DLabel29 = AddCaptionLabel(Tab, "DLabel29", {8, 336, 65, 17}, "U4 [V] (DCD)", true);
  EditUDCD = AddReadOnlyEdit(Tab, "EditUDCD", {72, 336, 113, 21});
  ImageGetU = AddPicture(Tab, "ImageGetU", {256, 8, 353, 345});
  // Of Get U's buttons, only Run and Clear are connected here. The four read-only edits below the
  // list each show the voltage of one input line, as their labels name it.
  connect(ButtonRunU, &TDButton::Clicked, this, Handler(&TfMain::ButtonRunUClick));
  connect(ButtonClearU, &TDButton::Clicked, this, Handler(&TfMain::ButtonClearUClick));

  // Get H has no button and so no connection: it holds two resistor fields and three read-only
  // results.
  Tab = Sheet(pgGetH);
  DLabel31 = AddCaptionLabel(Tab, "DLabel31", {16, 16, 49, 17}, "RC [Ohm]", true);
  ComboBoxURC = AddComboBox(Tab, "ComboBoxURC", {64, 16, 65, 21}, "1000", {});
  DLabel30 = AddCaptionLabel(Tab, "DLabel30", {16, 40, 49, 17}, "RB [Ohm]", true);
  ComboBoxURB = AddComboBox(Tab, "ComboBoxURB", {64, 40, 65, 21}, "10000", {});
  DLabel25 = AddCaptionLabel(Tab, "DLabel25", {16, 64, 49, 17}, "IC [A]", true);
  EditIC = AddReadOnlyEdit(Tab, "EditIC", {64, 64, 113, 21});
  DLabel24 = AddCaptionLabel(Tab, "DLabel24", {16, 88, 49, 17}, "IB [A]", true);
  EditIB = AddReadOnlyEdit(Tab, "EditIB", {64, 88, 113, 21});
  DLabel26 = AddCaptionLabel(Tab, "DLabel26", {16, 112, 49, 17}, "h21E [-]", true);
  EditH21E = AddReadOnlyEdit(Tab, "EditH21E", {64, 112, 113, 21});
  ImageGetH = AddPicture(Tab, "ImageGetH", {248, 8, 369, 345});

  Tab = Sheet(pgGetF);
  DLabel32 = AddCaptionLabel(Tab, "DLabel32", {8, 12, 65, 17}, "f [Hz] (DCD)", true);
  EditFDCD = AddReadOnlyEdit(Tab, "EditFDCD", {72, 8, 113, 21});
  ButtonRunF = AddButton(Tab, "ButtonRunF", {200, 8, 65, 25}, "Run");
  DLabel41 = AddCaptionLabel(Tab, "DLabel41", {8, 36, 65, 17}, "f [Hz] (RI", true);
  EditFRI = AddReadOnlyEdit(Tab, "EditFRI", {72, 32, 113, 21});
  DLabel42 = AddCaptionLabel(Tab, "DLabel42", {8, 60, 65, 17}, "f [Hz] (DSR)", true);
  EditFDSR = AddReadOnlyEdit(Tab, "EditFDSR", {72, 56, 113, 21});
  DLabel43 = AddCaptionLabel(Tab, "DLabel43", {8, 84, 65, 17}, "f [Hz] (CTS)", true);
  EditFCTS = AddReadOnlyEdit(Tab, "EditFCTS", {72, 80, 113, 21});
  DLabel33 = AddCaptionLabel(Tab, "DLabel33", {8, 108, 65, 17}, "Read f [Hz]", true);
  EditF2 = AddReadOnlyEdit(Tab, "EditF2", {72, 104, 113, 21});
  MemoF = AddMemo(Tab, "MemoF", {8, 144, 225, 177});
  ButtonAddF = AddButton(Tab, "ButtonAddF", {8, 328, 49, 17}, "Add");
  ButtonSaveAsF = AddButton(Tab, "ButtonSaveAsF", {120, 328, 65, 17}, "Save As...");
  ImageGetF = AddPicture(Tab, "ImageGetF", {280, 8, 337, 353});
  // Get F has a Run button but no Clear. Its five read-only edits hold four line frequencies and
  // one read frequency.
  connect(ButtonRunF, &TDButton::Clicked, this, Handler(&TfMain::ButtonRunFClick));

  Tab = Sheet(pgGetC);
  DLabel37 = AddCaptionLabel(Tab, "DLabel37", {8, 12, 65, 17}, "C [F]", true);
  EditGetC = AddReadOnlyEdit(Tab, "EditGetC", {72, 8, 113, 21});
  ButtonRunC = AddButton(Tab, "ButtonRunC", {200, 8, 65, 25}, "Run");
  DLabel45 = AddCaptionLabel(Tab, "DLabel45", {8, 36, 65, 17}, "R2 [Ohm]", true);
  ComboBoxCR = AddComboBox(Tab, "ComboBoxCR", {72, 32, 65, 21}, "", {});
  MemoC = AddMemo(Tab, "MemoC", {8, 72, 225, 177});
  ButtonAddC = AddButton(Tab, "ButtonAddC", {8, 256, 49, 17}, "Add");
  ButtonSaveAsC = AddButton(Tab, "ButtonSaveAsC", {120, 256, 65, 17}, "Save As...");
  ImageGetC = AddPicture(Tab, "ImageGetC", {280, 8, 337, 353});
  // Get C, like Get F, connects only its Run button here.
  connect(ButtonRunC, &TDButton::Clicked, this, Handler(&TfMain::ButtonRunCClick));
}

// Builds In 8 and Out 8 and then wires the result lists of all pages. This needs every list and
// every Add or Save As button from CreateMeasurementTabs to exist already.
void TfMain::CreateTransferTabs() {
  QWidget* Tab = Sheet(pgIn8);
  DLabel35 = AddCaptionLabel(Tab, "DLabel35", {8, 8, 57, 21}, "Clock [Hz]", true);
  ComboBox3 = AddComboBox(Tab, "ComboBox3", {72, 8, 73, 21}, "10000", {});
  ButtonClearIn8 = AddButton(Tab, "ButtonClearIn8", {200, 16, 57, 17}, "Clear");
  DLabel36 = AddCaptionLabel(Tab, "DLabel36", {8, 40, 65, 21}, "Read f [Hz]", true);
  EditIn8f = AddReadOnlyEdit(Tab, "EditIn8f", {72, 40, 113, 21});
  ButtonRunIn8 = AddButton(Tab, "ButtonRunIn8", {200, 40, 57, 17}, "Run");
  DLabel47 = AddCaptionLabel(Tab, "DLabel47", {8, 64, 65, 21}, "Input Data", true);
  MemoI = AddMemo(Tab, "MemoI", {8, 88, 225, 177});
  ButtonSaveAsIn8 = AddButton(Tab, "ButtonSaveAsIn8", {168, 272, 65, 17}, "Save As...");
  ImageIn8 = AddPicture(Tab, "ImageIn8", {272, 8, 345, 345});
  connect(ButtonRunIn8, &TDButton::Clicked, this, Handler(&TfMain::ButtonRunIn8Click));
  connect(ButtonClearIn8, &TDButton::Clicked, this, Handler(&TfMain::ButtonClearIn8Click));
  // Called after MemoI and ButtonSaveAsIn8 are made, because the Save As wiring includes In 8's
  // list; Out 8 has no list and needs nothing from it.
  ConnectResultLists();

  Tab = Sheet(pgOut8);
  DLabel1 = AddCaptionLabel(Tab, "DLabel1", {8, 8, 57, 21}, "Clock [Hz]", true);
  ComboBoxOClock = AddComboBox(Tab, "ComboBoxOClock", {72, 8, 73, 21}, "10000", {});
  ButtonClearOut8 = AddButton(Tab, "ButtonClearOut8", {200, 16, 57, 17}, "Clear");
  DLabel46 = AddCaptionLabel(Tab, "DLabel46", {8, 40, 65, 21}, "Read f [Hz]", true);
  EditOut8f = AddReadOnlyEdit(Tab, "EditOut8f", {72, 40, 113, 21});
  ButtonRunOut8 = AddButton(Tab, "ButtonRunOut8", {200, 40, 57, 17}, "Run");
  DLabel10 = AddCaptionLabel(Tab, "DLabel10", {8, 72, 65, 21}, "Output Data", true);
  // The output data starts as a sum of bit weights, 128 + 32 + 8 + 2 = 170, with the text kept as
  // written.
  ComboBoxOData = AddComboBox(Tab, "ComboBoxOData", {72, 72, 121, 21}, "128 + 32 +  8 + 2", {});
  ImageOut8 = AddPicture(Tab, "ImageOut8", {280, 8, 329, 345});
  connect(ButtonRunOut8, &TDButton::Clicked, this, Handler(&TfMain::ButtonRunOut8Click));
  connect(ButtonClearOut8, &TDButton::Clicked, this, Handler(&TfMain::ButtonClearOut8Click));
}

// Each Add button goes to its own handler, and each Save As button goes to SaveMemoAs with its own
// list; In 8 has a Save As and no Add. Calling this twice would connect every button twice, and
// each click would then run twice.
void TfMain::ConnectResultLists() {
  connect(ButtonAddR, &TDButton::Clicked, this, Handler(&TfMain::ButtonAddRClick));
  connect(ButtonAddU, &TDButton::Clicked, this, Handler(&TfMain::ButtonAddUClick));
  connect(ButtonAddF, &TDButton::Clicked, this, Handler(&TfMain::ButtonAddFClick));
  connect(ButtonAddC, &TDButton::Clicked, this, Handler(&TfMain::ButtonAddCClick));
  const std::pair<TDButton*, TDMemo*> SaveButtons[] = {
      {ButtonSaveAsR, MemoR}, {ButtonSaveAsU, MemoU}, {ButtonSaveAsF, MemoF}, {ButtonSaveAsC, MemoC}, {ButtonSaveAsIn8, MemoI}};
  for (const auto& [Button, List] : SaveButtons)
    connect(Button, &TDButton::Clicked, this, [this, List = List] { SaveMemoAs(List); });
}

// Get R adds only the resistance, not the time in EditRT.
void TfMain::ButtonAddRClick() { AddFieldsToList(MemoR, {EditRR}); }
// Of the four voltages, only U1 from CTS goes to the list.
void TfMain::ButtonAddUClick() { AddFieldsToList(MemoU, {EditUCTS}); }
// All four line frequencies go to the list, in DCD, RI, DSR, CTS order; the read frequency in
// EditF2 does not.
void TfMain::ButtonAddFClick() { AddFieldsToList(MemoF, {EditFDCD, EditFRI, EditFDSR, EditFCTS}); }
void TfMain::ButtonAddCClick() { AddFieldsToList(MemoC, {EditGetC}); }
// The dialog is made at the first Save As from any page and kept in SaveDialog1; every later save
// on any page reuses that one dialog.
void TfMain::SaveMemoAs(TDMemo* List) {
  if (!SaveDialog1) SaveDialog1 = CreateFileDialog(this, "SaveDialog1", true, TextAndAllFilesFilter());
  SaveListAs(List, *SaveDialog1);
}
