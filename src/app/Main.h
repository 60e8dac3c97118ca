#pragma once
// The main window: a page control with one tab per instrument. This file holds the frame, the
// Common tab, and the Test tab's line monitor.

#include <QMainWindow>
#include <QString>
#include <functional>

#include "instruments/Morse.h"

class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class TDBevel;
class TDButton;
class TDDropDownList;
class TDEdit;
class TDImage;
class TDLabel;
class TDMemo;
class TDPageControl;
class TfProbe;

// Pages in their order on the page control.
enum TMainPage { pgCommon, pgTest, pgProbe, pgGenerator, pgGetR, pgGetU, pgGetH, pgGetF, pgGetC, pgIn8, pgOut8, pgCount };

class TfMain : public QMainWindow {
  Q_OBJECT
public:
  // Device is the port device to open ("direct", "sim", "/dev/ttyUSB0"); empty takes the default.
  explicit TfMain(const QString& Device = QString(), QWidget* Parent = nullptr);
  ~TfMain() override;

  // Frame
  // Keys the characters typed on the Morse button.
  TMorseKeyer MorseKeyer;

  QMenu* File1 = nullptr;
  QMenu* Options1 = nullptr;
  QMenu* Help1 = nullptr;
  TDBevel* Divider = nullptr;
  TDPageControl* PageControl1 = nullptr;
  QTimer* Timer1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;  // the result lists' "Save As...", made at its first use

  // Common tab
  TDLabel* DLabel34 = nullptr;
  QComboBox* ComboBoxComAddr = nullptr;
  TDLabel* DLabel9 = nullptr;
  QComboBox* ComboBoxInt = nullptr;
  TDButton* ButtonApplyToScreen = nullptr;
  TDBevel* Bevel1 = nullptr;
  TDLabel* DLabel2 = nullptr;
  QComboBox* ComboBoxUN = nullptr;
  TDLabel* DLabel39 = nullptr;
  QComboBox* ComboBoxROut = nullptr;
  TDLabel* DLabel20 = nullptr;
  QComboBox* ComboBoxUP = nullptr;
  TDBevel* Bevel7 = nullptr;
  TDLabel* DLabel3 = nullptr;
  TDLabel* LabelFGen = nullptr;
  QLabel* ImageCom9 = nullptr;
  QLabel* ImageCom25 = nullptr;
  TDLabel* DLabelDevice = nullptr;
  TDDropDownList* ComboBoxDevice = nullptr;

  // Test tab
  TDLabel* LabelIn = nullptr;
  TDLabel* LabelOut = nullptr;
  TDButton* ButtonDCD = nullptr;
  TDButton* ButtonRI = nullptr;
  TDButton* ButtonDSR = nullptr;
  TDButton* ButtonCTS = nullptr;
  TDButton* ButtonRxD = nullptr;
  TDButton* ButtonRTS = nullptr;
  TDButton* ButtonDTR = nullptr;
  TDButton* ButtonTxD = nullptr;
  TDBevel* Bevel4 = nullptr;
  QComboBox* ComboBoxGA = nullptr;
  TDEdit* EditGD = nullptr;
  TDButton* ButtonGet = nullptr;
  QComboBox* ComboBoxSA = nullptr;
  QComboBox* ComboBoxSD = nullptr;
  TDButton* ButtonSet = nullptr;
  TDBevel* Bevel6 = nullptr;
  TDButton* ButtonTimer = nullptr;

  // Probe tab
  TDLabel* DLabel11 = nullptr;
  TDLabel* LabelF = nullptr;
  TDLabel* DLabel5 = nullptr;
  TDLabel* LabelStatCount = nullptr;
  TDButton* ButtonProbe = nullptr;
  TDButton* ButtonView = nullptr;
  TfProbe* fProbe = nullptr;  // the probe viewer, made at the first "Probe"

  // Generator tab
  TDLabel* DLabel12 = nullptr;
  QComboBox* ComboBoxType = nullptr;
  TDButton* ButtonMorse = nullptr;
  TDBevel* Bevel2 = nullptr;
  QFrame* PanelP = nullptr;
  TDImage* ImageP = nullptr;
  QLabel* ImageGen = nullptr;
  TDLabel* DLabel8 = nullptr;
  QComboBox* ComboBoxCrumb = nullptr;
  TDBevel* Bevel5 = nullptr;
  TDLabel* DLabel18 = nullptr;
  QComboBox* ComboBoxGR = nullptr;
  TDLabel* DLabel17 = nullptr;
  QComboBox* ComboBoxGC = nullptr;
  TDLabel* DLabel19 = nullptr;
  QComboBox* ComboBoxSPP = nullptr;
  TDLabel* DLabel13 = nullptr;
  QComboBox* ComboBoxGU = nullptr;
  TDBevel* Bevel8 = nullptr;
  TDLabel* DLabel4 = nullptr;
  QComboBox* ComboBoxF = nullptr;
  TDLabel* DLabel6 = nullptr;
  TDLabel* PanelCount = nullptr;
  TDLabel* DLabel7 = nullptr;
  TDLabel* PanelTime = nullptr;
  TDButton* ButtonRun = nullptr;

  // Get R tab
  TDLabel *DLabel14 = nullptr, *DLabel15 = nullptr, *DLabel38 = nullptr, *DLabel16 = nullptr;
  QComboBox *ComboBoxRU = nullptr, *ComboBoxRC = nullptr;
  TDButton *ButtonGetR = nullptr, *ButtonClearR = nullptr, *ButtonAddR = nullptr, *ButtonSaveAsR = nullptr;
  TDEdit *EditRT = nullptr, *EditRR = nullptr;
  TDMemo* MemoR = nullptr;
  QLabel* ImageGetR = nullptr;

  // Get U tab
  TDLabel *DLabel40 = nullptr, *DLabel44 = nullptr, *DLabel21 = nullptr, *DLabel22 = nullptr;
  TDLabel *DLabel23 = nullptr, *DLabel27 = nullptr, *DLabel28 = nullptr, *DLabel29 = nullptr;
  QComboBox *ComboBoxUMax = nullptr, *ComboBoxUMin = nullptr, *ComboBoxUC = nullptr, *ComboBoxUR = nullptr;
  TDButton *ButtonRunU = nullptr, *ButtonClearU = nullptr, *ButtonAddU = nullptr, *ButtonSaveAsU = nullptr;
  TDMemo* MemoU = nullptr;
  TDEdit *EditUCTS = nullptr, *EditUDSR = nullptr, *EditURI = nullptr, *EditUDCD = nullptr;
  QLabel* ImageGetU = nullptr;

  // Get H tab
  TDLabel *DLabel31 = nullptr, *DLabel30 = nullptr, *DLabel25 = nullptr, *DLabel24 = nullptr, *DLabel26 = nullptr;
  QComboBox *ComboBoxURC = nullptr, *ComboBoxURB = nullptr;
  TDEdit *EditIC = nullptr, *EditIB = nullptr, *EditH21E = nullptr;
  QLabel* ImageGetH = nullptr;

  // Get F tab
  TDLabel *DLabel32 = nullptr, *DLabel41 = nullptr, *DLabel42 = nullptr, *DLabel43 = nullptr, *DLabel33 = nullptr;
  TDEdit *EditFDCD = nullptr, *EditFRI = nullptr, *EditFDSR = nullptr, *EditFCTS = nullptr, *EditF2 = nullptr;
  TDButton *ButtonRunF = nullptr, *ButtonAddF = nullptr, *ButtonSaveAsF = nullptr;
  TDMemo* MemoF = nullptr;
  QLabel* ImageGetF = nullptr;

  // Get C tab
  TDLabel *DLabel37 = nullptr, *DLabel45 = nullptr;
  TDEdit* EditGetC = nullptr;
  TDButton *ButtonRunC = nullptr, *ButtonAddC = nullptr, *ButtonSaveAsC = nullptr;
  QComboBox* ComboBoxCR = nullptr;
  TDMemo* MemoC = nullptr;
  QLabel* ImageGetC = nullptr;

  // In 8 tab
  TDLabel *DLabel35 = nullptr, *DLabel36 = nullptr, *DLabel47 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  TDButton *ButtonClearIn8 = nullptr, *ButtonRunIn8 = nullptr, *ButtonSaveAsIn8 = nullptr;
  TDEdit* EditIn8f = nullptr;
  TDMemo* MemoI = nullptr;
  QLabel* ImageIn8 = nullptr;

  // Out 8 tab
  TDLabel *DLabel1 = nullptr, *DLabel46 = nullptr, *DLabel10 = nullptr;
  QComboBox *ComboBoxOClock = nullptr, *ComboBoxOData = nullptr;
  TDButton *ButtonClearOut8 = nullptr, *ButtonRunOut8 = nullptr;
  TDEdit* EditOut8f = nullptr;
  QLabel* ImageOut8 = nullptr;

  QWidget* Sheet(TMainPage Page) const;

  // Handlers
  void FormCreate(const QString& Device);
  void FormDestroy();
  void MainWindowOptions(bool Save);
  void Timer1Timer();
  void UpdateLineButtons();
  void ButtonTimerClick();
  void ButtonRTSClick();
  void ButtonDTRClick();
  void ButtonTxDClick();
  void ComboBoxComAddrChange();
  void ComboBoxIntChange();
  void ButtonGetClick();
  void ButtonSetClick();
  void ButtonProbeClick();
  void ButtonViewClick();
  void GenerateSignal(bool Run);
  void ReadLineVoltages();
  void ButtonRunClick();
  void GeneratorSettingChange();  // ComboBoxFChange, ComboBoxTypeChange, ComboBoxCrumbChange, ComboBoxSPPChange
  void ButtonMorseKeyPress(const QString& Text);
  void ButtonGetRClick();
  void ButtonClearRClick();
  void ButtonRunCClick();
  void ButtonRunUClick();
  void ButtonClearUClick();
  void ShowTransistorGain(long double U1, long double U2, long double U3, long double U4);
  void ButtonRunFClick();
  void ButtonRunOut8Click();
  void ButtonClearOut8Click();
  void ButtonRunIn8Click();
  void ButtonClearIn8Click();
  // Result lists
  void ButtonAddRClick();
  void ButtonAddUClick();
  void ButtonAddFClick();
  void ButtonAddCClick();
  void SaveMemoAs(TDMemo* List);
  void ComboBoxDeviceChange();
  void ComboBoxDeviceDropDown();
  void PageControl1Change();

protected:
  void closeEvent(QCloseEvent* Event) override;  // FormCloseQuery

private:
  void CreateFrame();
  void CreateCommonTab();
  void CreateTestTab();
  void CreateProbeTab();
  void CreateGeneratorTab();
  void ConnectGeneratorSettings();
  void CreateMeasurementTabs();
  void CreateTransferTabs();
  void ConnectResultLists();
  void DrawGeneratorPreview(int Type, const struct TSchedule& Schedule, long double Ratio);
  // An event handler for a signal: what escapes it (a refused number) goes to the error box.
  std::function<void()> Handler(void (TfMain::*Method)());
  static std::function<void()> Handler(std::function<void()> Action);
  // Shows the active backend's refusal of a raw access, if any; true when refused.
  bool AccessRefused(uint16_t Address, bool Write);
  void FillPortList();
  void FillDeviceList();
  void ShowActiveDevice();
  // What the window does when the device in use changed: shows it, its lines and its circuit.
  void PortDeviceChanged();
  std::function<void()> FPreviousDeviceChanged;
  void LoadTabPictures();
  // Wires the bench circuit that the active page pictures, when the bench is the device.
  void WireBench();
};
