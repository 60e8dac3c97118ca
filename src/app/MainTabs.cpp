// The controls of the Common and Test tabs, at their places.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>

#include "controls/FormBuilder.h"
#include "app/FieldEntry.h"
#include "app/Main.h"
#include "app/NumberItems.h"
#include "controls/DButton.h"
#include "controls/DDropDownList.h"
#include "controls/DImage.h"
#include "app/AdapterSpeedLabel.h"
#include "controls/DLabel.h"
#include "instruments/Probe.h"
#include "port/RS232.h"

// Controls are placed at fixed rectangles on the sheet pgCommon. Only the two drop-down lists get
// handlers here.
void TfMain::CreateCommonTab() {
  QWidget* Tab = Sheet(pgCommon);
  DLabel34 = AddCaptionLabel(Tab, "DLabel34", {8, 8, 33, 21}, "Port");
  ComboBoxComAddr = AddDropDownList(Tab, "ComboBoxComAddr", {40, 8, 113, 21});
  // QComboBox::activated is sent only on a user's choice (even of the current item), not when code
  // changes the index, so filling the list fires no port change.
  connect(ComboBoxComAddr, &QComboBox::activated, this, Handler(&TfMain::ComboBoxComAddrChange));
  DLabel9 = AddCaptionLabel(Tab, "DLabel9", {160, 8, 73, 21}, "Interrupts [1/s]");
  // The rate list holds 0.1, 1, 10 and 25 per second.
  ComboBoxInt = AddComboBox(Tab, "ComboBoxInt", {240, 8, 57, 21}, "", NumberItems({0.1L, 1, 10, 25}));
  ButtonApplyToScreen = AddButton(Tab, "ButtonApplyToScreen", {312, 8, 113, 25}, "Apply to Screen", true);
  Bevel1 = AddDivider(Tab, "Bevel1", {6, 40, 419, 9});
  DLabel2 = AddCaptionLabel(Tab, "DLabel2", {8, 48, 33, 21}, "-U [V]", true);
  // The voltage and resistance combo boxes each start at their only listed item, so the list
  // offers just the default back after an edit.
  ComboBoxUN = AddComboBox(Tab, "ComboBoxUN", {56, 48, 65, 21}, NumberItem(-11.5L), NumberItems({-11.5L}));
  DLabel39 = AddCaptionLabel(Tab, "DLabel39", {136, 48, 65, 21}, "R Out [Ohm]", true);
  ComboBoxROut = AddComboBox(Tab, "ComboBoxROut", {216, 48, 65, 21}, "10000", NumberItems({10000}));
  DLabel20 = AddCaptionLabel(Tab, "DLabel20", {8, 72, 33, 21}, "+U [V]");
  ComboBoxUP = AddComboBox(Tab, "ComboBoxUP", {56, 72, 65, 21}, NumberItem(11.5L), NumberItems({11.5L}));
  Bevel7 = AddDivider(Tab, "Bevel7", {8, 104, 417, 9});
  DLabel3 = AddCaptionLabel(Tab, "DLabel3", {8, 120, 81, 17}, "Generator f [Hz]", true);
  LabelFGen = AddValueLabel(Tab, "LabelFGen", {96, 120, 81, 17});
  // Two pictures sit on the tab, a tall one to the right of the dividers; the device row below
  // fits left of ImageCom9, which starts at x 248.
  ImageCom9 = AddPicture(Tab, "ImageCom9", {248, 112, 177, 217});
  ImageCom25 = AddPicture(Tab, "ImageCom25", {448, 40, 89, 273});

  // Which device stands behind the port registers; below the specified controls, left of the picture.
  DLabelDevice = AddCaptionLabel(Tab, "DLabelDevice", {8, 152, 41, 21}, "Device");
  ComboBoxDevice = AddDropDownList(Tab, "ComboBoxDevice", {56, 152, 177, 21});
  connect(ComboBoxDevice, &QComboBox::activated, this, Handler(&TfMain::ComboBoxDeviceChange));
  // Besides the activated signal, the list gets a handler for its drop-down moment, and unlike the
  // other lists it has WheelChoosesItem cleared.
  ComboBoxDevice->OnDropDown = Handler(&TfMain::ComboBoxDeviceDropDown);
  ComboBoxDevice->WheelChoosesItem = false;
  AddAdapterSpeedLabel(Tab);
}

// Of the eight line buttons, only the three output buttons (RTS, DTR, TxD) are connected; the five
// input buttons get no click handler here.
void TfMain::CreateTestTab() {
  QWidget* Tab = Sheet(pgTest);
  LabelIn = AddCaptionLabel(Tab, "LabelIn", {8, 8, 241, 21}, "Input To PC", true);
  LabelOut = AddCaptionLabel(Tab, "LabelOut", {272, 8, 145, 21}, "Output From PC", true);
  ButtonDCD = AddButton(Tab, "ButtonDCD", {8, 32, 48, 33}, "DCD");
  ButtonRI = AddButton(Tab, "ButtonRI", {56, 32, 48, 33}, "RI");
  ButtonDSR = AddButton(Tab, "ButtonDSR", {104, 32, 48, 33}, "DSR");
  ButtonCTS = AddButton(Tab, "ButtonCTS", {152, 32, 48, 33}, "CTS");
  ButtonRxD = AddButton(Tab, "ButtonRxD", {200, 32, 48, 33}, "RxD");
  ButtonRTS = AddButton(Tab, "ButtonRTS", {272, 32, 48, 33}, "RTS", true);
  connect(ButtonRTS, &TDButton::Clicked, this, Handler(&TfMain::ButtonRTSClick));
  ButtonDTR = AddButton(Tab, "ButtonDTR", {320, 32, 48, 33}, "DTR", true);
  connect(ButtonDTR, &TDButton::Clicked, this, Handler(&TfMain::ButtonDTRClick));
  ButtonTxD = AddButton(Tab, "ButtonTxD", {368, 32, 48, 33}, "TxD", true);
  connect(ButtonTxD, &TDButton::Clicked, this, Handler(&TfMain::ButtonTxDClick));
  Bevel4 = AddDivider(Tab, "Bevel4", {8, 72, 409, 9});

  QStringList PortAddresses;
  // Each base becomes three zero-padded hex digits in upper case with offset +0; for example 0x2F8
  // gives "$2F8+0" and 0x80 gives "$080+0".
  for (uint32_t Base : PortBaseTable) PortAddresses << QString("$%1+0").arg(Base, 3, 16, QChar('0')).toUpper();
  // The starting text "$3F8+3" carries offset +3, so it is not one of the +0 items built above.
  ComboBoxGA = AddComboBox(Tab, "ComboBoxGA", {8, 80, 65, 21}, "$3F8+3", PortAddresses);
  EditGD = AddReadOnlyEdit(Tab, "EditGD", {72, 80, 57, 21});
  ButtonGet = AddButton(Tab, "ButtonGet", {136, 80, 57, 25}, "Get");
  connect(ButtonGet, &TDButton::Clicked, this, Handler(&TfMain::ButtonGetClick));
  ComboBoxSA = AddComboBox(Tab, "ComboBoxSA", {232, 80, 65, 21}, "$3F8+3", PortAddresses);
  // The data list offers zero, each single bit from $01 to $80, and all bits set.
  ComboBoxSD = AddComboBox(Tab, "ComboBoxSD", {296, 80, 57, 21}, "$00",
                           {"$00", "$01", "$02", "$04", "$08", "$10", "$20", "$40", "$80", "$FF"});
  ButtonSet = AddButton(Tab, "ButtonSet", {360, 80, 57, 25}, "Set");
  connect(ButtonSet, &TDButton::Clicked, this, Handler(&TfMain::ButtonSetClick));
  Bevel6 = AddDivider(Tab, "Bevel6", {8, 112, 409, 9});
  ButtonTimer = AddButton(Tab, "ButtonTimer", {8, 120, 73, 25}, "Timer", true);
  connect(ButtonTimer, &TDButton::Clicked, this, Handler(&TfMain::ButtonTimerClick));
}

// Both buttons of the probe tab get the bar highlight and a click handler.
void TfMain::CreateProbeTab() {
  QWidget* Tab = Sheet(pgProbe);
  DLabel11 = AddCaptionLabel(Tab, "DLabel11", {8, 8, 33, 17}, "f [Hz]");
  LabelF = AddValueLabel(Tab, "LabelF", {40, 8, 49, 17});
  DLabel5 = AddCaptionLabel(Tab, "DLabel5", {96, 8, 49, 17}, "Changes", true);
  LabelStatCount = AddValueLabel(Tab, "LabelStatCount", {152, 8, 81, 17});
  ButtonProbe = AddButton(Tab, "ButtonProbe", {240, 8, 73, 25}, "Run", true);
  ButtonProbe->SetHighlight(THighlight::hlBar);
  connect(ButtonProbe, &TDButton::Clicked, this, Handler(&TfMain::ButtonProbeClick));
  ButtonView = AddButton(Tab, "ButtonView", {328, 8, 73, 25}, "Probe");
  ButtonView->SetHighlight(THighlight::hlBar);
  connect(ButtonView, &TDButton::Clicked, this, Handler(&TfMain::ButtonViewClick));
}

void TfMain::CreateGeneratorTab() {
  QWidget* Tab = Sheet(pgGenerator);
  DLabel12 = AddCaptionLabel(Tab, "DLabel12", {8, 4, 41, 17}, "Type", true);
  ComboBoxType = AddDropDownList(Tab, "ComboBoxType", {40, 2, 89, 21});
  // The three types go in at indexes 0, 1 and 2, and index 0 is chosen here, before
  // ConnectGeneratorSettings wires currentIndexChanged.
  ComboBoxType->addItems({"Impuls", "Sine (PWM)", "Sine (PFM)"});
  ComboBoxType->setCurrentIndex(0);
  ButtonMorse = AddButton(Tab, "ButtonMorse", {352, 0, 57, 25}, "&Morse");
  ButtonMorse->SetHighlight(THighlight::hlBar);
  Bevel2 = AddDivider(Tab, "Bevel2", {8, 32, 401, 9});
  // PanelP is a plain QFrame made here rather than through a helper, with a sunken border two
  // pixels wide.
  PanelP = new QFrame(Tab);
  PanelP->setObjectName("PanelP");
  PanelP->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanelP->setLineWidth(2);
  PanelP->setGeometry(8, 40, 329, 145);
  ImageP = new TDImage(PanelP);
  ImageP->setObjectName("ImageP");
  // The image fills the panel inside its border: 329 - 2·2 = 325 wide and 145 - 2·2 = 141 high,
  // placed at 2,2.
  ImageP->setGeometry(2, 2, 325, 141);
  ImageGen = AddPicture(Tab, "ImageGen", {344, 40, 241, 169});
  DLabel8 = AddCaptionLabel(Tab, "DLabel8", {8, 192, 33, 21}, "Crumb", true);
  // The crumb ratios run from 10:1 to 1:10, starting at 1:1.
  ComboBoxCrumb = AddComboBox(Tab, "ComboBoxCrumb", {48, 192, 57, 21}, "1:1", {"10:1", "2:1", "1:1", "1:2", "1:10"});
  Bevel5 = AddDivider(Tab, "Bevel5", {8, 216, 409, 9});
  DLabel18 = AddCaptionLabel(Tab, "DLabel18", {8, 226, 49, 17}, "R [Ohm]", true);
  // R, C and U start from a single default text with an empty list; only SPP offers choices, 2 to
  // 8.
  ComboBoxGR = AddComboBox(Tab, "ComboBoxGR", {56, 224, 49, 21}, NumberItem(13.5L), {});
  DLabel17 = AddCaptionLabel(Tab, "DLabel17", {112, 226, 33, 17}, "C [F]", true);
  ComboBoxGC = AddComboBox(Tab, "ComboBoxGC", {144, 224, 49, 21}, "1e-6", {});
  DLabel19 = AddCaptionLabel(Tab, "DLabel19", {200, 226, 33, 17}, "SPP", true);
  ComboBoxSPP = AddComboBox(Tab, "ComboBoxSPP", {232, 224, 49, 21}, "3", {"2", "3", "4", "5", "6", "7", "8"});
  DLabel13 = AddCaptionLabel(Tab, "DLabel13", {288, 226, 33, 17}, "U", true);
  ComboBoxGU = AddComboBox(Tab, "ComboBoxGU", {320, 224, 49, 21}, "1", {});
  Bevel8 = AddDivider(Tab, "Bevel8", {8, 248, 409, 9});
  DLabel4 = AddCaptionLabel(Tab, "DLabel4", {8, 256, 33, 21}, "f [Hz]", true);
  // The frequency list holds the powers of ten from 1 Hz to 1 MHz.
  ComboBoxF = AddComboBox(Tab, "ComboBoxF", {40, 256, 65, 21}, "10",
                          NumberItems({1, 10, 100, 1000, 10000, 100000, 1000000}));
  DLabel6 = AddCaptionLabel(Tab, "DLabel6", {120, 260, 33, 17}, "Count", true);
  PanelCount = AddValueLabel(Tab, "PanelCount", {160, 260, 57, 17});
  DLabel7 = AddCaptionLabel(Tab, "DLabel7", {224, 260, 41, 17}, "Time [s]", true);
  PanelTime = AddValueLabel(Tab, "PanelTime", {272, 260, 73, 17});
  ButtonRun = AddButton(Tab, "ButtonRun", {360, 256, 73, 25}, "&Run", true);
  ButtonRun->SetHighlight(THighlight::hlBar);

  connect(ButtonRun, &TDButton::Clicked, this, Handler(&TfMain::ButtonRunClick));
  // The Morse button's key presses go straight to the member function, not through Handler like
  // the clicks.
  connect(ButtonMorse, &TDButton::KeyPress, this, &TfMain::ButtonMorseKeyPress);
}

// Must run after CreateGeneratorTab, since it connects the combo boxes that function creates.
void TfMain::ConnectGeneratorSettings() {
  connect(ComboBoxType, &QComboBox::currentIndexChanged, this, Handler(&TfMain::GeneratorSettingChange));
  // editTextChanged is sent on each change of the text, so through WhileTyping the settings
  // handler is reached while the user is still typing, not only on a finished entry.
  for (QComboBox* Field : {ComboBoxF, ComboBoxCrumb, ComboBoxGR, ComboBoxGC, ComboBoxSPP, ComboBoxGU})
    connect(Field, &QComboBox::editTextChanged, this, Handler(WhileTyping([this] { GeneratorSettingChange(); })));
}
