#pragma once
// The Get U tab: four voltages from the times at which a falling ramp passes the input lines,
// and its result list. The voltages also give the transistor gain of the Get H tab.

#include <QObject>
#include <functional>

#include "tabs/TabLinks.h"

class QComboBox;
class QLabel;
class QWidget;
class TDButton;
class TDEdit;
class TDMemo;

class TGetUTab : public QObject {
  Q_OBJECT
public:
  TGetUTab(QWidget* Sheet, TTabLinks Links);

  QComboBox *ComboBoxUMax = nullptr, *ComboBoxUMin = nullptr, *ComboBoxUC = nullptr, *ComboBoxUR = nullptr;
  TDButton *ButtonRunU = nullptr, *ButtonClearU = nullptr, *ButtonAddU = nullptr, *ButtonSaveAsU = nullptr;
  TDMemo* MemoU = nullptr;
  TDEdit *EditUCTS = nullptr, *EditUDSR = nullptr, *EditURI = nullptr, *EditUDCD = nullptr;
  QLabel* ImageGetU = nullptr;

  // Gets the voltages U1 (CTS) to U4 (DCD) of every run.
  std::function<void(long double U1, long double U2, long double U3, long double U4)> OnVoltages;

  void ButtonRunUClick();
  void ButtonClearUClick();
  void ButtonAddUClick();

private:
  TTabLinks FLinks;
};
