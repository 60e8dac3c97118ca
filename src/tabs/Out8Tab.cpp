/*
 * Builds the Out 8 tab's controls and wires its Run and Clear buttons through TabHandler. Run
 * reads the data byte and the clock frequency from their combo boxes, turns the frequency into a
 * tick step, clocks the byte out with RunOut8 and shows the reached frequency. Clear only calls
 * ClearClockLines.
 */
#include "tabs/Out8Tab.h"

#include <QComboBox>

#include "tabparts/FieldEntry.h"
#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/FormBuilder.h"
#include "instruments/FieldSettings.h"
#include "instruments/Measurements.h"
#include "clock/TickNumbers.h"
#include "tabs/TabLinks.h"

TOut8Tab::TOut8Tab(QWidget* Tab) : QObject(Tab) {
  AddCaptionLabel(Tab, "DLabel1", {8, 8, 57, 21}, "Clock [Hz]", true);
  ComboBoxOClock = AddComboBox(Tab, "ComboBoxOClock", {72, 8, 73, 21}, "10000", {});
  ButtonClearOut8 = AddButton(Tab, "ButtonClearOut8", {200, 16, 57, 17}, "Clear");
  AddCaptionLabel(Tab, "DLabel46", {8, 40, 65, 21}, "Read f [Hz]", true);
  EditOut8f = AddReadOnlyEdit(Tab, "EditOut8f", {72, 40, 113, 21});
  ButtonRunOut8 = AddButton(Tab, "ButtonRunOut8", {200, 40, 57, 17}, "Run");
  AddCaptionLabel(Tab, "DLabel10", {8, 72, 65, 21}, "Output Data", true);
  ComboBoxOData = AddComboBox(Tab, "ComboBoxOData", {72, 72, 121, 21}, "128 + 32 +  8 + 2", {});
  ImageOut8 = AddPicture(Tab, "ImageOut8", {280, 8, 329, 345});
  connect(ButtonRunOut8, &TDButton::Clicked, this, TabHandler(this, &TOut8Tab::ButtonRunOut8Click));
  connect(ButtonClearOut8, &TDButton::Clicked, this, TabHandler(this, &TOut8Tab::ButtonClearOut8Click));
}

void TOut8Tab::ButtonRunOut8Click() {
  const auto Byte = static_cast<uint8_t>(FieldValue(ComboBoxOData, FieldOut8Data));
  // The clock field is given in Hz; TicksOfPeriod turns that frequency into the step that RunOut8
  // takes in ticks.
  const int64_t Step = TicksOfPeriod(FieldValue(ComboBoxOClock, FieldOut8Clock));
  const TTransferRun Run = RunOut8(Byte, Step);
  // A run that counted no ticks leaves the read frequency field as it was, so Hertz is never asked
  // of a run with zero ticks.
  if (Run.Ticks > 0) EditOut8f->ShowText(QString::number(Run.Hertz()));
}

void TOut8Tab::ButtonClearOut8Click() { ClearClockLines(); }
