#pragma once
// The In 8 tab: bytes clocked in from a parallel-in register, listed with their times.

#include <QObject>

#include "tabs/TabLinks.h"

class QComboBox;
class QLabel;
class QWidget;
class TDButton;
class TDEdit;
class TDMemo;

class TIn8Tab : public QObject {
  Q_OBJECT
public:
  TIn8Tab(QWidget* Sheet, TTabLinks Links);

  QComboBox* ComboBox3 = nullptr;
  TDButton *ButtonClearIn8 = nullptr, *ButtonRunIn8 = nullptr, *ButtonSaveAsIn8 = nullptr;
  TDEdit* EditIn8f = nullptr;
  TDMemo* MemoI = nullptr;
  QLabel* ImageIn8 = nullptr;

  void ButtonRunIn8Click();
  void ButtonClearIn8Click();

private:
  TTabLinks FLinks;
};
