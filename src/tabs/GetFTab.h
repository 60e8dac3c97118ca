#pragma once
// The Get F tab: the frequencies on the four input lines and the rate of the counting loop, and
// its result list.

#include <QObject>

#include "tabs/TabLinks.h"

class QLabel;
class QWidget;
class TDButton;
class TDEdit;
class TDMemo;

class TGetFTab : public QObject {
  Q_OBJECT
public:
  TGetFTab(QWidget* Sheet, TTabLinks Links);

  TDEdit *EditFDCD = nullptr, *EditFRI = nullptr, *EditFDSR = nullptr, *EditFCTS = nullptr, *EditF2 = nullptr;
  TDButton *ButtonRunF = nullptr, *ButtonAddF = nullptr, *ButtonSaveAsF = nullptr;
  TDMemo* MemoF = nullptr;
  QLabel* ImageGetF = nullptr;

  void ButtonRunFClick();
  void ButtonAddFClick();

private:
  TTabLinks FLinks;
};
