#pragma once
// The Test tab: the line monitor (eight buttons for the line flags, the three outputs switched by
// a click, the timer that reads them back) and the raw register access (Get and Set).

#include <QObject>
#include <cstdint>

class QComboBox;
class QTimer;
class QWidget;
class TDButton;
class TDEdit;

class TTestTab : public QObject {
  Q_OBJECT
public:
  explicit TTestTab(QWidget* Sheet);

  TDButton* ButtonDCD = nullptr;
  TDButton* ButtonRI = nullptr;
  TDButton* ButtonDSR = nullptr;
  TDButton* ButtonCTS = nullptr;
  TDButton* ButtonRxD = nullptr;
  TDButton* ButtonRTS = nullptr;
  TDButton* ButtonDTR = nullptr;
  TDButton* ButtonTxD = nullptr;
  QComboBox* ComboBoxGA = nullptr;
  TDEdit* EditGD = nullptr;
  TDButton* ButtonGet = nullptr;
  QComboBox* ComboBoxSA = nullptr;
  QComboBox* ComboBoxSD = nullptr;
  TDButton* ButtonSet = nullptr;
  TDButton* ButtonTimer = nullptr;
  QTimer* Timer1 = nullptr;  // the line monitor, off at start

  void Timer1Timer();
  void UpdateLineButtons();
  void ButtonTimerClick();
  void ButtonRTSClick();
  void ButtonDTRClick();
  void ButtonTxDClick();
  void ButtonGetClick();
  void ButtonSetClick();

private:
  // Shows the active backend's refusal of a raw access, if any; true when refused.
  bool AccessRefused(uint16_t Address, bool Write);
};
