#pragma once
// The Probe tab: the capture of the input lines, its loop rate and record count, and the button
// that opens the probe viewer.

#include <QObject>

#include "tabs/TabLinks.h"

class QWidget;
class TDButton;
class TDLabel;
class TfProbe;

class TProbeTab : public QObject {
  Q_OBJECT
public:
  TProbeTab(QWidget* Sheet, TTabLinks Links);

  TDLabel* LabelF = nullptr;
  TDLabel* LabelStatCount = nullptr;
  TDButton* ButtonProbe = nullptr;
  TDButton* ButtonView = nullptr;
  TfProbe* fProbe = nullptr;  // the probe viewer, made at the first "Probe"

  void ButtonProbeClick();
  void ButtonViewClick();
  // Destroys the viewer, if it was made; it stores its options.
  void CloseViewer();

private:
  void ShowRecordCount();
  TTabLinks FLinks;
};
