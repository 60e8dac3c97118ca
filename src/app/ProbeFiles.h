#pragma once
// "Save As..." and "Open..." of probe recordings with their dialogs. The probe viewer's File menu
// will call them; until the viewer exists the Probe tab's "Probe" button offers them.

#include <QObject>
#include <functional>
#include <string>

class QFileDialog;
class QMenu;
class QWidget;

class TProbeFiles : public QObject {
  Q_OBJECT
public:
  // Redraw shows the records after they changed.
  TProbeFiles(QWidget* Parent, std::function<void()> Redraw);

  // Made at their first use.
  QFileDialog* SaveDialog1 = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
  QMenu* File1;  // "Save As...", "Open..."
  // The stored name of the file last used; "Log.dat" in the user's folder at first.
  std::string ProbeFileName;

  void SaveAs1Click();
  void Open1Click();

private:
  QWidget* FParent;
  std::function<void()> FRedraw;
};
