#pragma once
// The Out 8 tab: a byte clocked out into a serial-in register.

#include <QObject>

class QComboBox;
class QLabel;
class QWidget;
class TDButton;
class TDEdit;

class TOut8Tab : public QObject {
  Q_OBJECT
public:
  explicit TOut8Tab(QWidget* Sheet);

  QComboBox *ComboBoxOClock = nullptr, *ComboBoxOData = nullptr;
  TDButton *ButtonClearOut8 = nullptr, *ButtonRunOut8 = nullptr;
  TDEdit* EditOut8f = nullptr;
  QLabel* ImageOut8 = nullptr;

  void ButtonRunOut8Click();
  void ButtonClearOut8Click();
};
