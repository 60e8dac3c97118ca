/*
 * Builds the Test tab: eight line buttons, raw Get and Set of one port register, and a line
 * monitor driven by a timer. The three output buttons flip their bit in the shared LineState and
 * write the outputs. While the Timer button is down, the timer reads inputs and outputs back into
 * LineState every 40 ms and sets each button's down state from it, so the buttons follow
 * LineState. Get and Set parse the address expression, ask the active port I/O whether the access
 * is refused, and touch the register only when it is not.
 */
#include "tabs/TestTab.h"

#include <QComboBox>
#include <QTimer>

#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/FormBuilder.h"
#include "services/Msg.h"
#include "numeric/DParser.h"
#include "port/PortDevices.h"
#include "port/RS232.h"
#include "tabs/TabLinks.h"

namespace {
// The period of the line monitor: about 25 readings a second.
constexpr int MonitorIntervalMs = 40;

// An I/O address typed as an expression: 0 to $FFFF, empty for $3FB (line control of Com1).
uint16_t AddressField(const QComboBox* Field) {
  return static_cast<uint16_t>(CardinalFromText(Field->currentText().toStdString(), true, 0, 0x3FB, 0xFFFF, 1, nullptr));
}
}  // namespace

TTestTab::TTestTab(QWidget* Tab) : QObject(Tab) {
  AddCaptionLabel(Tab, "LabelIn", {8, 8, 241, 21}, "Input To PC", true);
  AddCaptionLabel(Tab, "LabelOut", {272, 8, 145, 21}, "Output From PC", true);
  ButtonDCD = AddButton(Tab, "ButtonDCD", {8, 32, 48, 33}, "DCD");
  ButtonRI = AddButton(Tab, "ButtonRI", {56, 32, 48, 33}, "RI");
  ButtonDSR = AddButton(Tab, "ButtonDSR", {104, 32, 48, 33}, "DSR");
  ButtonCTS = AddButton(Tab, "ButtonCTS", {152, 32, 48, 33}, "CTS");
  ButtonRxD = AddButton(Tab, "ButtonRxD", {200, 32, 48, 33}, "RxD");
  ButtonRTS = AddButton(Tab, "ButtonRTS", {272, 32, 48, 33}, "RTS", true);
  connect(ButtonRTS, &TDButton::Clicked, this, TabHandler(this, &TTestTab::ButtonRTSClick));
  ButtonDTR = AddButton(Tab, "ButtonDTR", {320, 32, 48, 33}, "DTR", true);
  connect(ButtonDTR, &TDButton::Clicked, this, TabHandler(this, &TTestTab::ButtonDTRClick));
  ButtonTxD = AddButton(Tab, "ButtonTxD", {368, 32, 48, 33}, "TxD", true);
  connect(ButtonTxD, &TDButton::Clicked, this, TabHandler(this, &TTestTab::ButtonTxDClick));
  AddDivider(Tab, "Bevel4", {8, 72, 409, 9});

  QStringList PortAddresses;
  // Each base becomes an entry such as "$3F8+0": three hex digits padded with zeros, upper case,
  // with offset 0.
  for (uint32_t Base : PortBaseTable) PortAddresses << QString("$%1+0").arg(Base, 3, 16, QChar('0')).toUpper();
  // The default text "$3F8+3" need not be one of the listed "+0" entries; the field takes any
  // expression.
  ComboBoxGA = AddComboBox(Tab, "ComboBoxGA", {8, 80, 65, 21}, "$3F8+3", PortAddresses);
  EditGD = AddReadOnlyEdit(Tab, "EditGD", {72, 80, 57, 21});
  ButtonGet = AddButton(Tab, "ButtonGet", {136, 80, 57, 25}, "Get");
  connect(ButtonGet, &TDButton::Clicked, this, TabHandler(this, &TTestTab::ButtonGetClick));
  ComboBoxSA = AddComboBox(Tab, "ComboBoxSA", {232, 80, 65, 21}, "$3F8+3", PortAddresses);
  ComboBoxSD = AddComboBox(Tab, "ComboBoxSD", {296, 80, 57, 21}, "$00",
                           {"$00", "$01", "$02", "$04", "$08", "$10", "$20", "$40", "$80", "$FF"});
  ButtonSet = AddButton(Tab, "ButtonSet", {360, 80, 57, 25}, "Set");
  connect(ButtonSet, &TDButton::Clicked, this, TabHandler(this, &TTestTab::ButtonSetClick));
  AddDivider(Tab, "Bevel6", {8, 112, 409, 9});
  ButtonTimer = AddButton(Tab, "ButtonTimer", {8, 120, 73, 25}, "Timer", true);
  connect(ButtonTimer, &TDButton::Clicked, this, TabHandler(this, &TTestTab::ButtonTimerClick));

  // Parented to the tab, so the timer is deleted with it; it is not started here, so the monitor
  // is off until the Timer button goes down.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(MonitorIntervalMs);
  // Going through TabHandler, an exception thrown in a tick goes to the error box instead of out
  // of the event loop.
  connect(Timer1, &QTimer::timeout, this, TabHandler(this, &TTestTab::Timer1Timer));
}

// Both directions are read before the buttons are set, so each button shows LineState from the
// same tick.
void TTestTab::Timer1Timer() {
  ReadInputLines();
  ReadOutputLines();
  UpdateLineButtons();
}

void TTestTab::UpdateLineButtons() {
  ButtonDCD->SetDown(LineState.DCD);
  ButtonRI->SetDown(LineState.RI);
  ButtonDSR->SetDown(LineState.DSR);
  ButtonCTS->SetDown(LineState.CTS);
  ButtonRxD->SetDown(LineState.RxD);
  ButtonRTS->SetDown(LineState.RTS);
  ButtonDTR->SetDown(LineState.DTR);
  ButtonTxD->SetDown(LineState.TxD);
}

void TTestTab::ButtonTimerClick() {
  // The button's own down state, as the click left it, decides whether the monitor runs.
  if (ButtonTimer->Down())
    Timer1->start();
  else
    Timer1->stop();
}

void TTestTab::ButtonRTSClick() {
  // The XOR flips the bit between 0 and 1 and writes all outputs; the button's down state is not
  // read, so LineState decides what is sent.
  LineState.RTS ^= 1;
  WriteOutputLines();
}

void TTestTab::ButtonDTRClick() {
  LineState.DTR ^= 1;
  WriteOutputLines();
}

void TTestTab::ButtonTxDClick() {
  LineState.TxD ^= 1;
  WriteOutputLines();
}

// An empty refusal text means the access is allowed; any other text is shown as an error and stops
// the caller.
bool TTestTab::AccessRefused(uint16_t Address, bool Write) {
  const std::string Refusal = ActivePortIo().Refusal(Address, Write);
  if (Refusal.empty()) return false;
  ReportError(Refusal);
  return true;
}

void TTestTab::ButtonGetClick() {
  const uint16_t Address = AddressField(ComboBoxGA);
  if (AccessRefused(Address, false)) return;
  // The value is read only after the refusal check, so a refused address is never touched.
  const uint8_t Value = ReadPortByte(Address);
  // Shown as two upper-case hex digits: a value of 10 becomes "$0A".
  EditGD->ShowText(QString("$%1").arg(Value, 2, 16, QChar('0')).toUpper());
}

void TTestTab::ButtonSetClick() {
  const uint16_t Address = AddressField(ComboBoxSA);  // first: a bad address stops before the data is read
  // The data text is parsed before the refusal check, so a bad byte is reported even on a port
  // that would refuse the address.
  const uint8_t Value = ByteFromText(ComboBoxSD->currentText().toStdString(), true, 0, nullptr);
  if (AccessRefused(Address, true)) return;
  WritePortByte(Address, Value);
}
