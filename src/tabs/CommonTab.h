#pragma once
// The Common tab: the port, the busy-loop settings, the line voltages, the counter frequency and
// the device behind the port registers.

#include <QObject>

class QComboBox;
class QLabel;
class QWidget;
class TDButton;
class TDDropDownList;
class TDLabel;

class TCommonTab : public QObject {
  Q_OBJECT
public:
  explicit TCommonTab(QWidget* Sheet);

  QComboBox* ComboBoxComAddr = nullptr;
  QComboBox* ComboBoxInt = nullptr;
  TDButton* ButtonApplyToScreen = nullptr;
  QComboBox* ComboBoxUN = nullptr;
  QComboBox* ComboBoxROut = nullptr;
  QComboBox* ComboBoxUP = nullptr;
  TDLabel* LabelFGen = nullptr;
  QLabel* ImageCom9 = nullptr;
  QLabel* ImageCom25 = nullptr;
  TDDropDownList* ComboBoxDevice = nullptr;
  // What a tty device lets the instruments reach, under the device list.
  TDLabel* LabelAdapterSpeed = nullptr;

  // Shows the counter frequency and fills the port and device lists.
  void FillLists();
  // Sets the busy-loop interval from the field, or the default with an error box when the
  // stored text is refused; from then on the field sets it while it is typed.
  void StartInterruptRate();

  void ComboBoxComAddrChange();
  void ComboBoxIntChange();
  void ComboBoxDeviceChange();
  void ComboBoxDeviceDropDown();
  void ShowActiveDevice();
  // The voltages of an output line switched off and on, as the instruments reckon with them.
  void ReadLineVoltages();

private:
  void FillPortList();
  void FillDeviceList();
};
