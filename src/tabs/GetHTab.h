#pragma once
// The Get H tab: the transistor's currents and gain from the four voltages of a Get U run.

#include <QObject>

class QComboBox;
class QLabel;
class QWidget;
class TDEdit;

class TGetHTab : public QObject {
  Q_OBJECT
public:
  explicit TGetHTab(QWidget* Sheet);

  QComboBox *ComboBoxURC = nullptr, *ComboBoxURB = nullptr;
  TDEdit *EditIC = nullptr, *EditIB = nullptr, *EditH21E = nullptr;
  QLabel* ImageGetH = nullptr;

  void ShowTransistorGain(long double U1, long double U2, long double U3, long double U4);
};
