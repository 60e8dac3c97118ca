#pragma once
// The Get R tab: a resistance from the charging time of a known capacitor, and its result list.

#include <QObject>

#include "tabs/TabLinks.h"

class QComboBox;
class QLabel;
class QWidget;
class TDButton;
class TDEdit;
class TDMemo;

class TGetRTab : public QObject {
  Q_OBJECT
public:
  TGetRTab(QWidget* Sheet, TTabLinks Links);

  QComboBox *ComboBoxRU = nullptr, *ComboBoxRC = nullptr;
  TDButton *ButtonGetR = nullptr, *ButtonClearR = nullptr, *ButtonAddR = nullptr, *ButtonSaveAsR = nullptr;
  TDEdit *EditRT = nullptr, *EditRR = nullptr;
  TDMemo* MemoR = nullptr;
  QLabel* ImageGetR = nullptr;

  void ButtonGetRClick();
  void ButtonClearRClick();
  void ButtonAddRClick();

private:
  TTabLinks FLinks;
};
