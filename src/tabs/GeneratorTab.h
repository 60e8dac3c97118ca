#pragma once
// The Generator tab: the settings of the signal, its preview, the run on DTR and RTS, and the
// Morse keyer on its button.

#include <QObject>

#include "instruments/Morse.h"
#include "tabs/TabLinks.h"

class QComboBox;
class QFrame;
class QLabel;
class QString;
class QWidget;
class TDButton;
class TDImage;
class TDLabel;
struct TSchedule;

class TGeneratorTab : public QObject {
  Q_OBJECT
public:
  TGeneratorTab(QWidget* Sheet, TTabLinks Links);

  // Keys the characters typed on the Morse button.
  TMorseKeyer MorseKeyer;

  QComboBox* ComboBoxType = nullptr;
  TDButton* ButtonMorse = nullptr;
  QFrame* PanelP = nullptr;
  TDImage* ImageP = nullptr;
  QLabel* ImageGen = nullptr;
  QComboBox* ComboBoxCrumb = nullptr;
  QComboBox* ComboBoxGR = nullptr;
  QComboBox* ComboBoxGC = nullptr;
  QComboBox* ComboBoxSPP = nullptr;
  QComboBox* ComboBoxGU = nullptr;
  QComboBox* ComboBoxF = nullptr;
  TDLabel* PanelCount = nullptr;
  TDLabel* PanelTime = nullptr;
  TDButton* ButtonRun = nullptr;

  // Draws the preview (a refused field is shown, and the window goes on), then lets every change
  // of a setting draw it again.
  void StartPreview();
  void GenerateSignal(bool Run);
  void ButtonRunClick();
  void GeneratorSettingChange();  // ComboBoxFChange, ComboBoxTypeChange, ComboBoxCrumbChange, ComboBoxSPPChange
  void ButtonMorseKeyPress(const QString& Text);

private:
  void DrawGeneratorPreview(int Type, const TSchedule& Schedule, long double Ratio);
  TTabLinks FLinks;
};
