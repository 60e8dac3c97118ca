#include "tabs/CommonTab.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QStyle>

#include "tabparts/FieldEntry.h"
#include "tabparts/NumberItems.h"
#include "controls/DButton.h"
#include "controls/DDropDownList.h"
#include "controls/DLabel.h"
#include "controls/FormBuilder.h"
#include "services/Msg.h"
#include "instruments/FieldSettings.h"
#include "instruments/BusyLoop.h"
#include "instruments/Generator.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "port/DeviceSession.h"
#include "port/PortDevices.h"
#include "port/RS232.h"
#include "tabs/AdapterSpeedLabel.h"
#include "tabs/TabLinks.h"

TCommonTab::TCommonTab(QWidget* Tab) : QObject(Tab) {
  AddCaptionLabel(Tab, "DLabel34", {8, 8, 33, 21}, "Port");
  ComboBoxComAddr = AddDropDownList(Tab, "ComboBoxComAddr", {40, 8, 113, 21});
  connect(ComboBoxComAddr, &QComboBox::activated, this, TabHandler(this, &TCommonTab::ComboBoxComAddrChange));
  AddCaptionLabel(Tab, "DLabel9", {160, 8, 73, 21}, "Interrupts [1/s]");
  ComboBoxInt = AddComboBox(Tab, "ComboBoxInt", {240, 8, 57, 21}, "", NumberItems({0.1L, 1, 10, 25}));
  ButtonApplyToScreen = AddButton(Tab, "ButtonApplyToScreen", {312, 8, 113, 25}, "Apply to Screen", true);
  AddDivider(Tab, "Bevel1", {6, 40, 419, 9});
  AddCaptionLabel(Tab, "DLabel2", {8, 48, 33, 21}, "-U [V]", true);
  ComboBoxUN = AddComboBox(Tab, "ComboBoxUN", {56, 48, 65, 21}, NumberItem(-11.5L), NumberItems({-11.5L}));
  AddCaptionLabel(Tab, "DLabel39", {136, 48, 65, 21}, "R Out [Ohm]", true);
  ComboBoxROut = AddComboBox(Tab, "ComboBoxROut", {216, 48, 65, 21}, "10000", NumberItems({10000}));
  AddCaptionLabel(Tab, "DLabel20", {8, 72, 33, 21}, "+U [V]");
  ComboBoxUP = AddComboBox(Tab, "ComboBoxUP", {56, 72, 65, 21}, NumberItem(11.5L), NumberItems({11.5L}));
  AddDivider(Tab, "Bevel7", {8, 104, 417, 9});
  AddCaptionLabel(Tab, "DLabel3", {8, 120, 81, 17}, "Generator f [Hz]", true);
  LabelFGen = AddValueLabel(Tab, "LabelFGen", {96, 120, 81, 17});
  ImageCom9 = AddPicture(Tab, "ImageCom9", {248, 112, 177, 217});
  ImageCom25 = AddPicture(Tab, "ImageCom25", {448, 40, 89, 273});

  // Which device stands behind the port registers; below the specified controls, left of the picture.
  AddCaptionLabel(Tab, "DLabelDevice", {8, 152, 41, 21}, "Device");
  ComboBoxDevice = AddDropDownList(Tab, "ComboBoxDevice", {56, 152, 177, 21});
  connect(ComboBoxDevice, &QComboBox::activated, this, TabHandler(this, &TCommonTab::ComboBoxDeviceChange));
  ComboBoxDevice->OnDropDown = TabHandler(this, &TCommonTab::ComboBoxDeviceDropDown);
  ComboBoxDevice->WheelChoosesItem = false;
  LabelAdapterSpeed = AddAdapterSpeedLabel(Tab);
}

void TCommonTab::FillLists() {
  LabelFGen->SetCaption(QString::fromStdString(FormatScaledInt64(0, 2, PerformanceFrequency)));
  FillPortList();
  FillDeviceList();
}

void TCommonTab::StartInterruptRate() {
  // A refused rate must not leave the loops without looks: they could not be stopped.
  try {
    ComboBoxIntChange();
  } catch (const std::exception& Error) {
    SetInterruptRate(FieldInterrupt.Default);
    ShowErrorBox(QString::fromStdString(Error.what()) + "\nInterrupts [1/s] is 25 instead.");
  }
  connect(ComboBoxInt, &QComboBox::editTextChanged, this,
          ErrorsToBox(WhileTyping([this] { ComboBoxIntChange(); })));
}

void TCommonTab::FillPortList() {
  const QSignalBlocker Quiet(ComboBoxComAddr);
  ComboBoxComAddr->clear();
  for (int i = 0; i < PortCount; ++i)
    ComboBoxComAddr->addItem(
        QString("$%1 (Com%2)").arg(QString::number(PortBaseTable[i], 16).toUpper().rightJustified(4, '0')).arg(i + 1));
  ComboBoxComAddr->setCurrentIndex(0);
}

// Devices come and go (adapters plugged in, or back under another number): the list is read
// afresh each time it opens, and the device in use stays selected.
void TCommonTab::FillDeviceList() {
  const QSignalBlocker Quiet(ComboBoxDevice);
  ComboBoxDevice->clear();
  QAbstractItemView* Items = ComboBoxDevice->view();
  int Widest = 0;
  for (const TPortDevice& Device : ListPortDevices()) {
    const QString Caption = QString::fromStdString(Device.Caption);
    ComboBoxDevice->addItem(Caption, QString::fromStdString(Device.Id));
    Widest = std::max(Widest, Items->fontMetrics().horizontalAdvance(Caption));
  }
  // Stable names are long: the open list is as wide as its longest item.
  const int ItemMargins = 4 * Items->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2 * Items->frameWidth();
  Items->setMinimumWidth(Widest + ItemMargins + Items->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TCommonTab::ComboBoxDeviceDropDown() {
  FillDeviceList();
  ShowActiveDevice();
}

void TCommonTab::ShowActiveDevice() {
  const QString Id = QString::fromStdString(ActivePortIo().DeviceId());
  const QSignalBlocker Quiet(ComboBoxDevice);
  int Index = ComboBoxDevice->findData(Id);
  // Opened by its kernel name (Device=/dev/ttyUSB0), listed by its stable one: the same entry.
  for (int i = 0; Index < 0 && i < ComboBoxDevice->count(); ++i)
    if (SamePortDevice(ComboBoxDevice->itemData(i).toString().toStdString(), Id.toStdString())) Index = i;
  if (Index < 0) {  // opened by name but not listed, e.g. a device that appeared later
    ComboBoxDevice->addItem(QString::fromStdString(PortDeviceCaption(Id.toStdString())), Id);
    Index = ComboBoxDevice->count() - 1;
  }
  ComboBoxDevice->setCurrentIndex(Index);
  ShowAdapterSpeed(LabelAdapterSpeed);
}

void TCommonTab::ComboBoxComAddrChange() { SelectPort(ComboBoxComAddr->currentIndex()); }

void TCommonTab::ComboBoxDeviceChange() {
  std::string Error;
  if (ChoosePortDevice(ComboBoxDevice->currentData().toString().toStdString(), Error)) return;
  ShowActiveDevice();  // the list goes back to the device in use
  ReportError(Error);
}

void TCommonTab::ComboBoxIntChange() {
  SetInterruptRate(FieldValue(ComboBoxInt, FieldInterrupt));
}

void TCommonTab::ReadLineVoltages() {
  LineHighVoltage = FieldValue(ComboBoxUP, FieldUP);
  LineLowVoltage = FieldValue(ComboBoxUN, FieldUN);
}
