#pragma once
// The Get C tab: a capacitance from the frequency of an oscillator built around it, and its
// result list.

#include <QObject>

#include "tabs/TabLinks.h"

class QComboBox;
class QLabel;
class QWidget;
class TDButton;
class TDEdit;
class TDMemo;

class TGetCTab : public QObject {
  Q_OBJECT
public:
  TGetCTab(QWidget* Sheet, TTabLinks Links);

  TDEdit* EditGetC = nullptr;
  TDButton *ButtonRunC = nullptr, *ButtonAddC = nullptr, *ButtonSaveAsC = nullptr;
  QComboBox* ComboBoxCR = nullptr;
  TDMemo* MemoC = nullptr;
  QLabel* ImageGetC = nullptr;

  void ButtonRunCClick();
  void ButtonAddCClick();

private:
  TTabLinks FLinks;
};
