#pragma once
// The main window: the frame around the instruments. A page control with one tab per instrument
// (each tab a class of src/tabs that owns its controls and handlers), the menus, the save dialog
// of the result lists, the options kept from one run to the next, and the bench circuit of the
// active page.

#include <QMainWindow>
#include <QString>
#include <functional>

class QFileDialog;
class QMenu;
class TDMemo;
class TDPageControl;
class TCommonTab;
class TTestTab;
class TProbeTab;
class TGeneratorTab;
class TGetRTab;
class TGetUTab;
class TGetHTab;
class TGetFTab;
class TGetCTab;
class TIn8Tab;
class TOut8Tab;

// Pages in their order on the page control.
enum TMainPage { pgCommon, pgTest, pgProbe, pgGenerator, pgGetR, pgGetU, pgGetH, pgGetF, pgGetC, pgIn8, pgOut8, pgCount };

class TfMain : public QMainWindow {
  Q_OBJECT
public:
  // Device is the port device to open ("direct", "sim", "/dev/ttyUSB0"); empty takes the default.
  explicit TfMain(const QString& Device = QString(), QWidget* Parent = nullptr);
  ~TfMain() override;

  QMenu* File1 = nullptr;
  QMenu* Options1 = nullptr;
  QMenu* Help1 = nullptr;
  TDPageControl* PageControl1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;  // the result lists' "Save As...", made at its first use

  // The tabs, in the order of the pages.
  TCommonTab* Common = nullptr;
  TTestTab* Test = nullptr;
  TProbeTab* Probe = nullptr;
  TGeneratorTab* Generator = nullptr;
  TGetRTab* GetR = nullptr;
  TGetUTab* GetU = nullptr;
  TGetHTab* GetH = nullptr;
  TGetFTab* GetF = nullptr;
  TGetCTab* GetC = nullptr;
  TIn8Tab* In8 = nullptr;
  TOut8Tab* Out8 = nullptr;

  QWidget* Sheet(TMainPage Page) const;

  void FormCreate(const QString& Device);
  void FormDestroy();
  void MainWindowOptions(bool Save);
  void SaveMemoAs(TDMemo* List);
  void PageControl1Change();

protected:
  void closeEvent(QCloseEvent* Event) override;  // FormCloseQuery

private:
  void CreateFrame();
  void CreateTabs();
  void LoadTabPictures();
  // What the window does when the device in use changed: shows it, its lines and its circuit.
  void PortDeviceChanged();
  std::function<void()> FPreviousDeviceChanged;
  // Wires the bench circuit that the active page pictures, when the bench is the device.
  void WireBench();
};
