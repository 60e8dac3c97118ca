#include "app/Main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QTimer>

#include "tabparts/TabPictures.h"
#include "controls/DBevel.h"
#include "controls/DButton.h"
#include "controls/DMemo.h"
#include "controls/DPageControl.h"
#include "controls/WindowFont.h"
#include "tabparts/ResultLists.h"
#include "frame/ErrorBox.h"
#include "frame/FileDialog.h"
#include "frame/MsgDlg.h"
#include "services/Files.h"
#include "instruments/FieldSettings.h"
#include "instruments/Generator.h"
#include "instruments/Measurements.h"
#include "instruments/Probe.h"
#include "options/DIniFile.h"
#include "bindings/RWControls.h"
#include "numeric/DParser.h"
#include "port/BenchCircuits.h"
#include "port/DeviceSession.h"
#include "port/PortDevices.h"
#include "port/RS232.h"
#include "tabs/CommonTab.h"
#include "tabs/GeneratorTab.h"
#include "tabs/GetCTab.h"
#include "tabs/GetFTab.h"
#include "tabs/GetHTab.h"
#include "tabs/GetRTab.h"
#include "tabs/GetUTab.h"
#include "tabs/In8Tab.h"
#include "tabs/Out8Tab.h"
#include "tabs/ProbeTab.h"
#include "tabs/TestTab.h"

namespace {
constexpr int ClientWidth = 631;
constexpr int ClientHeight = 394;
constexpr int FirstLeft = 206;
constexpr int FirstTop = 115;

// The circuit of each page's picture, as wired on the simulated bench.
TBenchSetup BenchSetupOf(int Page) {
  switch (Page) {
    case pgTest: return TBenchSetup::Loopback;
    case pgProbe: return TBenchSetup::ProbeSources;
    case pgGenerator: return TBenchSetup::GeneratorFilter;
    case pgGetR: return TBenchSetup::RcCharger;
    case pgGetU:
    case pgGetH: return TBenchSetup::RampComparators;
    case pgGetF: return TBenchSetup::FrequencySources;
    case pgGetC: return TBenchSetup::Oscillator;
    case pgIn8: return TBenchSetup::ParallelInRegister;
    case pgOut8: return TBenchSetup::SerialInRegister;
    default: return TBenchSetup::Open;
  }
}
}  // namespace

TfMain::TfMain(const QString& Device, QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("fMain");
  SetProgramMainWindow(this);
  setWindowTitle("Lintavo");
  // A fixed single border: system menu and minimise, no maximise, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  CreateFrame();
  CreateTabs();
  FPreviousDeviceChanged = SetPortDeviceChanged([this] { PortDeviceChanged(); });
  setFixedSize(sizeHint());
  move(FirstLeft, FirstTop);
  FormCreate(Device);
}

TfMain::~TfMain() {
  FormDestroy();
  SetPortDeviceChanged(FPreviousDeviceChanged);
}

void TfMain::CreateFrame() {
  setFont(WindowFont());
  QPalette Face = palette();
  Face.setColor(QPalette::Window, Face.color(QPalette::Button));
  setPalette(Face);

  File1 = menuBar()->addMenu("File");
  File1->setObjectName("File1");
  Options1 = menuBar()->addMenu("Options");
  Options1->setObjectName("Options1");
  Help1 = menuBar()->addMenu("Help");
  Help1->setObjectName("Help1");

  auto* Client = new QWidget(this);
  Client->setFixedSize(ClientWidth, ClientHeight);
  setCentralWidget(Client);
  auto* Divider = new TDBevel(Client);
  Divider->setObjectName("Divider");
  Divider->setGeometry(0, 0, ClientWidth, 2);
  PageControl1 = new TDPageControl(Client);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(0, 2, ClientWidth, ClientHeight - 2);
  const char* Pages[pgCount][2] = {{"Com", "Common"},   {"Test", "Test"},   {"Probe", "Probe"},
                                   {"Generator", "Generator"}, {"GetR", "Get R"}, {"GetU", "Get U"},
                                   {"TabSheetGetH", "Get H"},  {"GetF", "Get F"}, {"GetC", "Get C"},
                                   {"In8", "In 8"},            {"Out8", "Out 8"}};
  for (const auto& Page : Pages) PageControl1->AddSheet(Page[0], Page[1]);
  connect(PageControl1, &TDPageControl::Change, this, ErrorsToBox([this] { PageControl1Change(); }));
}

// The tabs meet only here: what one needs of another is handed to it as a link.
void TfMain::CreateTabs() {
  Common = new TCommonTab(Sheet(pgCommon));
  Test = new TTestTab(Sheet(pgTest));
  TTabLinks Links;
  Links.ApplyToScreen = Common->ButtonApplyToScreen;
  Links.ReadLineVoltages = [this] { Common->ReadLineVoltages(); };
  Links.LinesChanged = [this] { Test->UpdateLineButtons(); };
  Links.SaveList = [this](TDMemo* List) { SaveMemoAs(List); };
  Probe = new TProbeTab(Sheet(pgProbe), Links);
  Generator = new TGeneratorTab(Sheet(pgGenerator), Links);
  GetR = new TGetRTab(Sheet(pgGetR), Links);
  GetU = new TGetUTab(Sheet(pgGetU), Links);
  GetH = new TGetHTab(Sheet(pgGetH));
  GetU->OnVoltages = [this](long double U1, long double U2, long double U3, long double U4) {
    GetH->ShowTransistorGain(U1, U2, U3, U4);
  };
  GetF = new TGetFTab(Sheet(pgGetF), Links);
  GetC = new TGetCTab(Sheet(pgGetC), Links);
  In8 = new TIn8Tab(Sheet(pgIn8), Links);
  Out8 = new TOut8Tab(Sheet(pgOut8));
}

QWidget* TfMain::Sheet(TMainPage Page) const { return PageControl1->Sheet(Page); }

void TfMain::FormCreate(const QString& Device) {
  Common->FillLists();
  OpenStartDevice(Device.toStdString());
  Common->ShowActiveDevice();
  PageControl1->SetActivePageIndex(pgCommon);
  MainWindowOptions(false);  // quietly: the rate and the preview follow below
  Common->StartInterruptRate();
  LoadTabPictures();
  Generator->StartPreview();
  SelectPort(Common->ComboBoxComAddr->currentIndex());
  WireBench();
}

void TfMain::FormDestroy() {
  Test->Timer1->stop();
  MainWindowOptions(true);
  Probe->CloseViewer();  // stores its options
}

// Loads (Save false) or stores the window's place and the fields kept from one run to the next,
// in this order; loading runs no change handler.
void TfMain::MainWindowOptions(bool Save) {
  if (!MainIni) return;
  TDIniFile& Ini = *MainIni;
  const std::string Section = "Options";
  RWFormPos(Ini, this, Save);
  const auto Index = [&](const char* Key, QComboBox* List) {
    const QSignalBlocker Quiet(List);
    List->setCurrentIndex(Ini.RWSGF(Section, Key, List->currentIndex(), 0, Save));  // none when out of range
  };
  // The number fields are stored with "." and no grouping and shown with the user's separators,
  // so that a file reads the same under any locale. A file from before that form (without the
  // mark) holds them as typed in the locale of its run: they load as they stand. Default: the
  // field's text as the layout gives it (with the user's separators already), unless a fixed one
  // is named.
  const bool StoredPlain = Ini.ReadString(Section, FieldNumbersKey, "") == PlainFieldNumbers;
  const auto Text = [&](const char* Key, QComboBox* Field, const char* Fixed = nullptr) {
    const QSignalBlocker Quiet(Field);
    const std::string Now = Field->currentText().toStdString();
    if (Save) {
      Ini.WriteString(Section, Key, NeutralNumberText(Now));
      return;
    }
    const bool Plain = StoredPlain && Ini.ValueExists(Section, Key);
    const std::string Value = Ini.ReadString(Section, Key, Fixed ? Fixed : Now);
    Field->setEditText(QString::fromStdString(Plain ? RegionalNumberText(Value) : Value));
  };
  Index("ComAddr", Common->ComboBoxComAddr);
  Text("Interrupt", Common->ComboBoxInt);
  TDButton* const Screen = Common->ButtonApplyToScreen;
  Screen->SetDown(Ini.RWBGF(Section, "Screen", Screen->Down(), Screen->Down(), Save));
  {
    const QSignalBlocker Quiet(PageControl1);
    PageControl1->SetActivePageIndex(Ini.RWSGF(Section, "PageIndex", PageControl1->ActivePageIndex(), 0, Save));
  }
  Text("GetAddr", Test->ComboBoxGA);
  Text("SetAddr", Test->ComboBoxSA);
  Text("SetData", Test->ComboBoxSD);
  Index("Type", Generator->ComboBoxType);
  Text("Crumb", Generator->ComboBoxCrumb);
  Text("Frequency", Generator->ComboBoxF, "10");
  for (const auto& [Key, Field] :
       {std::pair<const char*, QComboBox*>{"GR", Generator->ComboBoxGR}, {"GC", Generator->ComboBoxGC},
        {"RU", GetR->ComboBoxRU}, {"RC", GetR->ComboBoxRC}, {"UN", Common->ComboBoxUN}, {"UP", Common->ComboBoxUP},
        {"ROut", Common->ComboBoxROut}, {"UC", GetU->ComboBoxUC}, {"UR", GetU->ComboBoxUR},
        {"UMax", GetU->ComboBoxUMax}, {"UMin", GetU->ComboBoxUMin}, {"URC", GetH->ComboBoxURC},
        {"URB", GetH->ComboBoxURB}})
    Text(Key, Field);
  Text("CR", GetC->ComboBoxCR, "1000000");
  if (Save) Ini.WriteString(Section, FieldNumbersKey, PlainFieldNumbers);
}

// Closing is always allowed; a running instrument ends at its next look.
void TfMain::closeEvent(QCloseEvent* Event) {
  ProbeRunning = false;
  GeneratorRunning = false;
  In8Running = false;
  Generator->MorseKeyer.DropQueued();  // nothing more is keyed behind a closed window
  Event->accept();
}

void TfMain::SaveMemoAs(TDMemo* List) {
  if (!SaveDialog1) SaveDialog1 = CreateFileDialog(this, "SaveDialog1", true, TextAndAllFilesFilter());
  SaveListAs(List, *SaveDialog1);
}

void TfMain::LoadTabPictures() {
  const QString Folder = GraphicsFolder();
  const std::pair<QLabel*, const char*> Pictures[] = {
      {Common->ImageCom9, "Com"}, {Common->ImageCom25, "Com25"}, {Generator->ImageGen, "Gen"},
      {GetR->ImageGetR, "GetR"},  {GetU->ImageGetU, "GetU"},     {GetH->ImageGetH, "GetH"},
      {GetF->ImageGetF, "GetF"},  {GetC->ImageGetC, "GetC"},     {In8->ImageIn8, "In8"},
      {Out8->ImageOut8, "Out8"}};
  for (const auto& [Control, Name] : Pictures) LoadTabPicture(Control, Folder, Name);
}

void TfMain::WireBench() {
  if (auto* Bench = dynamic_cast<TSimBench*>(&ActivePortIo()))
    Bench->SetCircuit(MakeBenchCircuit(BenchSetupOf(PageControl1->ActivePageIndex())));
}

void TfMain::PageControl1Change() { WireBench(); }

void TfMain::PortDeviceChanged() {
  Common->ShowActiveDevice();
  Test->UpdateLineButtons();
  WireBench();
}
