/*
 * Lays out the In8 tab. Run clocks input data at the rate of the Clock field, and a second click
 * during a run ends it. Each record of the run goes into the memo, and the measured read rate goes
 * into EditIn8f. Clear resets the clock lines, and Save As hands the memo to the shared link.
 */
#include "tabs/In8Tab.h"

#include <QComboBox>

#include "tabparts/FieldEntry.h"
#include "tabparts/LoopWindow.h"
#include "tabparts/ResultLists.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"
#include "controls/FormBuilder.h"
#include "instruments/FieldSettings.h"
#include "instruments/Measurements.h"
#include "clock/TickNumbers.h"

TIn8Tab::TIn8Tab(QWidget* Tab, TTabLinks Links) : QObject(Tab), FLinks(std::move(Links)) {
  AddCaptionLabel(Tab, "DLabel35", {8, 8, 57, 21}, "Clock [Hz]", true);
  ComboBox3 = AddComboBox(Tab, "ComboBox3", {72, 8, 73, 21}, "10000", {});
  ButtonClearIn8 = AddButton(Tab, "ButtonClearIn8", {200, 16, 57, 17}, "Clear");
  AddCaptionLabel(Tab, "DLabel36", {8, 40, 65, 21}, "Read f [Hz]", true);
  EditIn8f = AddReadOnlyEdit(Tab, "EditIn8f", {72, 40, 113, 21});
  ButtonRunIn8 = AddButton(Tab, "ButtonRunIn8", {200, 40, 57, 17}, "Run");
  AddCaptionLabel(Tab, "DLabel47", {8, 64, 65, 21}, "Input Data", true);
  MemoI = AddMemo(Tab, "MemoI", {8, 88, 225, 177});
  ButtonSaveAsIn8 = AddButton(Tab, "ButtonSaveAsIn8", {168, 272, 65, 17}, "Save As...");
  ImageIn8 = AddPicture(Tab, "ImageIn8", {272, 8, 345, 345});
  connect(ButtonRunIn8, &TDButton::Clicked, this, TabHandler(this, &TIn8Tab::ButtonRunIn8Click));
  connect(ButtonClearIn8, &TDButton::Clicked, this, TabHandler(this, &TIn8Tab::ButtonClearIn8Click));
  connect(ButtonSaveAsIn8, &TDButton::Clicked, this, [this] { FLinks.SaveList(MemoI); });
}

void TIn8Tab::ButtonRunIn8Click() {
  if (In8Running) {
    In8Running = false;  // a second click at a look: the run ends there
    return;
  }
  // The Clock [Hz] value becomes the length of one clock period in ticks. Any refusal of the field
  // comes before the run starts.
  const int64_t Step = TicksOfPeriod(FieldValue(ComboBox3, FieldIn8Clock));
  // The loop window has no progress display: the records are added only after RunIn8 returns.
  TMainLoopWindow Looks(ButtonRunIn8, FLinks.ApplyToScreen, [] {});
  const TIn8Run Run = RunIn8(Step, Looks);
  // A run stopped inside its first clock step measured no rate: an earlier run's must not stand.
  EditIn8f->ShowText(Run.Ticks > 0 ? QString::number(Run.Hertz()) : "");
  for (const TIn8Record& Record : Run.Records)
    AddLineToList(MemoI, QString("%1: %2").arg(Record.Time).arg(Record.Value));
}

// Clears the clock lines only; the memo and the rate field keep their contents.
void TIn8Tab::ButtonClearIn8Click() { ClearClockLines(); }
