#include "app/AdapterSpeedLabel.h"
#include "app/FieldEntry.h"
#include "app/Main.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>

#include "app/LoopWindow.h"
#include "app/ProbeViewer.h"
#include "app/TabPictures.h"
#include "controls/DBevel.h"
#include "controls/DButton.h"
#include "controls/DDropDownList.h"
#include "controls/DEdit.h"
#include "controls/DLabel.h"
#include "controls/DPageControl.h"
#include "controls/WindowFont.h"
#include "frame/ErrorBox.h"
#include "frame/LogEntry.h"
#include "frame/Msg.h"
#include "frame/MsgDlg.h"
#include "instruments/BusyLoop.h"
#include "instruments/Generator.h"
#include "instruments/Measurements.h"
#include "instruments/Probe.h"
#include "numeric/DParser.h"
#include "options/DIniFile.h"
#include "options/RWControls.h"
#include "numeric/OutputFormat.h"
#include "port/BenchCircuits.h"
#include "port/Clock.h"
#include "port/DeviceSession.h"
#include "port/PortDevices.h"
#include "port/RS232.h"

namespace {
constexpr int ClientWidth = 631;
constexpr int ClientHeight = 394;
constexpr int FirstLeft = 206;
constexpr int FirstTop = 115;
constexpr int MonitorIntervalMs = 40;
// The mark of a file whose number fields are stored with "." and no grouping.
const char* const NumberFormKey = "FieldNumbers";
const char* const PlainNumbers = "Plain";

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

constexpr long double DefaultInterruptRate = 25;
}  // namespace

TfMain::TfMain(const QString& Device, QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("fMain");
  SetProgramMainWindow(this);
  setWindowTitle("Lintavo");
  // A fixed single border: system menu and minimise, no maximise, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  CreateFrame();
  CreateCommonTab();
  CreateTestTab();
  CreateProbeTab();
  CreateGeneratorTab();
  CreateMeasurementTabs();
  CreateTransferTabs();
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
  Divider = new TDBevel(Client);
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
  connect(PageControl1, &TDPageControl::Change, this, Handler(&TfMain::PageControl1Change));

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(MonitorIntervalMs);
  connect(Timer1, &QTimer::timeout, this, Handler(&TfMain::Timer1Timer));
}

QWidget* TfMain::Sheet(TMainPage Page) const { return PageControl1->Sheet(Page); }

void TfMain::FormCreate(const QString& Device) {
  LabelFGen->SetCaption(QString::fromStdString(FormatScaledInt64(0, 2, PerformanceFrequency)));
  FillPortList();
  FillDeviceList();
  OpenStartDevice(Device.toStdString());
  ShowActiveDevice();
  PageControl1->SetActivePageIndex(pgCommon);
  MainWindowOptions(false);  // quietly: the rate and the preview follow below
  // A refused rate must not leave the loops without looks: they could not be stopped.
  try {
    ComboBoxIntChange();
  } catch (const std::exception& Error) {
    SetInterruptRate(DefaultInterruptRate);
    ShowErrorBox(QString::fromStdString(Error.what()) + "\nInterrupts [1/s] is 25 instead.");
  }
  connect(ComboBoxInt, &QComboBox::editTextChanged, this, Handler(WhileTyping([this] { ComboBoxIntChange(); })));
  LoadTabPictures();
  Handler(&TfMain::GeneratorSettingChange)();  // the preview; a refused field is shown, creation goes on
  ConnectGeneratorSettings();
  SelectPort(ComboBoxComAddr->currentIndex());
  WireBench();
}

void TfMain::FormDestroy() {
  Timer1->stop();
  MainWindowOptions(true);
  delete fProbe;  // stores its options
  fProbe = nullptr;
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
  const bool StoredPlain = Ini.ReadString(Section, NumberFormKey, "") == PlainNumbers;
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
  Index("ComAddr", ComboBoxComAddr);
  Text("Interrupt", ComboBoxInt);
  ButtonApplyToScreen->SetDown(Ini.RWBGF(Section, "Screen", ButtonApplyToScreen->Down(), ButtonApplyToScreen->Down(), Save));
  {
    const QSignalBlocker Quiet(PageControl1);
    PageControl1->SetActivePageIndex(Ini.RWSGF(Section, "PageIndex", PageControl1->ActivePageIndex(), 0, Save));
  }
  Text("GetAddr", ComboBoxGA);
  Text("SetAddr", ComboBoxSA);
  Text("SetData", ComboBoxSD);
  Index("Type", ComboBoxType);
  Text("Crumb", ComboBoxCrumb);
  Text("Frequency", ComboBoxF, "10");
  for (const auto& [Key, Field] : {std::pair<const char*, QComboBox*>{"GR", ComboBoxGR}, {"GC", ComboBoxGC},
                                   {"RU", ComboBoxRU}, {"RC", ComboBoxRC}, {"UN", ComboBoxUN}, {"UP", ComboBoxUP},
                                   {"ROut", ComboBoxROut}, {"UC", ComboBoxUC}, {"UR", ComboBoxUR},
                                   {"UMax", ComboBoxUMax}, {"UMin", ComboBoxUMin}, {"URC", ComboBoxURC},
                                   {"URB", ComboBoxURB}})
    Text(Key, Field);
  Text("CR", ComboBoxCR, "1000000");
  if (Save) Ini.WriteString(Section, NumberFormKey, PlainNumbers);
}

// Closing is always allowed; a running instrument ends at its next look.
void TfMain::closeEvent(QCloseEvent* Event) {
  ProbeRunning = false;
  GeneratorRunning = false;
  In8Running = false;
  MorseKeyer.DropQueued();  // nothing more is keyed behind a closed window
  Event->accept();
}

std::function<void()> TfMain::Handler(void (TfMain::*Method)()) {
  return Handler([this, Method] { (this->*Method)(); });
}

std::function<void()> TfMain::Handler(std::function<void()> Action) { return ErrorsToBox(std::move(Action)); }

void TfMain::FillPortList() {
  const QSignalBlocker Quiet(ComboBoxComAddr);
  ComboBoxComAddr->clear();
  for (int i = 0; i < PortCount; ++i)
    ComboBoxComAddr->addItem(
        QString("$%1 (Com%2)").arg(QString::number(PortBaseTable[i], 16).toUpper().rightJustified(4, '0')).arg(i + 1));
  ComboBoxComAddr->setCurrentIndex(0);
}

// Devices come and go (adapters plugged in, or back under another number): the list is read
// afresh each time it opens, and the device in use stays selected.
void TfMain::FillDeviceList() {
  const QSignalBlocker Quiet(ComboBoxDevice);
  ComboBoxDevice->clear();
  QAbstractItemView* Items = ComboBoxDevice->view();
  int Widest = 0;
  for (const TPortDevice& Device : ListPortDevices()) {
    const QString Caption = QString::fromStdString(Device.Caption);
    ComboBoxDevice->addItem(Caption, QString::fromStdString(Device.Id));
    Widest = std::max(Widest, Items->fontMetrics().horizontalAdvance(Caption));
  }
  // Stable names are long: the open list is as wide as its longest item.
  const int ItemMargins = 4 * Items->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2 * Items->frameWidth();
  Items->setMinimumWidth(Widest + ItemMargins + Items->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void TfMain::ComboBoxDeviceDropDown() {
  FillDeviceList();
  ShowActiveDevice();
}

void TfMain::ShowActiveDevice() {
  const QString Id = QString::fromStdString(ActivePortIo().DeviceId());
  const QSignalBlocker Quiet(ComboBoxDevice);
  int Index = ComboBoxDevice->findData(Id);
  // Opened by its kernel name (Device=/dev/ttyUSB0), listed by its stable one: the same entry.
  for (int i = 0; Index < 0 && i < ComboBoxDevice->count(); ++i)
    if (SamePortDevice(ComboBoxDevice->itemData(i).toString().toStdString(), Id.toStdString())) Index = i;
  if (Index < 0) {  // opened by name but not listed, e.g. a device that appeared later
    ComboBoxDevice->addItem(QString::fromStdString(PortDeviceCaption(Id.toStdString())), Id);
    Index = ComboBoxDevice->count() - 1;
  }
  ComboBoxDevice->setCurrentIndex(Index);
  ShowAdapterSpeed(this);
}

void TfMain::LoadTabPictures() {
  const QString Folder = GraphicsFolder();
  const std::pair<QLabel*, const char*> Pictures[] = {
      {ImageCom9, "Com"},  {ImageCom25, "Com25"}, {ImageGen, "Gen"}, {ImageGetR, "GetR"}, {ImageGetU, "GetU"},
      {ImageGetH, "GetH"}, {ImageGetF, "GetF"},   {ImageGetC, "GetC"}, {ImageIn8, "In8"},  {ImageOut8, "Out8"}};
  for (const auto& [Control, Name] : Pictures) LoadTabPicture(Control, Folder, Name);
}

void TfMain::WireBench() {
  if (auto* Bench = dynamic_cast<TSimBench*>(&ActivePortIo()))
    Bench->SetCircuit(MakeBenchCircuit(BenchSetupOf(PageControl1->ActivePageIndex())));
}

void TfMain::PageControl1Change() { WireBench(); }

void TfMain::ComboBoxComAddrChange() { SelectPort(ComboBoxComAddr->currentIndex()); }

void TfMain::ComboBoxDeviceChange() {
  std::string Error;
  if (ChoosePortDevice(ComboBoxDevice->currentData().toString().toStdString(), Error)) return;
  ShowActiveDevice();  // the list goes back to the device in use
  ReportError(Error);
}

void TfMain::PortDeviceChanged() {
  ShowActiveDevice();
  UpdateLineButtons();
  WireBench();
}

void TfMain::Timer1Timer() {
  ReadInputLines();
  ReadOutputLines();
  UpdateLineButtons();
}

void TfMain::UpdateLineButtons() {
  ButtonDCD->SetDown(LineState.DCD);
  ButtonRI->SetDown(LineState.RI);
  ButtonDSR->SetDown(LineState.DSR);
  ButtonCTS->SetDown(LineState.CTS);
  ButtonRxD->SetDown(LineState.RxD);
  ButtonRTS->SetDown(LineState.RTS);
  ButtonDTR->SetDown(LineState.DTR);
  ButtonTxD->SetDown(LineState.TxD);
}

void TfMain::ButtonTimerClick() {
  if (ButtonTimer->Down())
    Timer1->start();
  else
    Timer1->stop();
}

void TfMain::ButtonRTSClick() {
  LineState.RTS ^= 1;
  WriteOutputLines();
}

void TfMain::ButtonDTRClick() {
  LineState.DTR ^= 1;
  WriteOutputLines();
}

void TfMain::ButtonTxDClick() {
  LineState.TxD ^= 1;
  WriteOutputLines();
}

void TfMain::ComboBoxIntChange() {
  SetInterruptRate(FieldValue(ComboBoxInt, 0.01L, DefaultInterruptRate, 100));
}

bool TfMain::AccessRefused(uint16_t Address, bool Write) {
  const std::string Refusal = ActivePortIo().Refusal(Address, Write);
  if (Refusal.empty()) return false;
  ReportError(Refusal);
  return true;
}

namespace {
// An I/O address typed as an expression: 0 to $FFFF, empty for $3FB (line control of Com1).
uint16_t AddressField(const QComboBox* Field) {
  return static_cast<uint16_t>(CardinalFromText(Field->currentText().toStdString(), true, 0, 0x3FB, 0xFFFF, 1, nullptr));
}
}  // namespace

void TfMain::ButtonGetClick() {
  const uint16_t Address = AddressField(ComboBoxGA);
  if (AccessRefused(Address, false)) return;
  const uint8_t Value = ReadPortByte(Address);
  EditGD->ShowText(QString("$%1").arg(Value, 2, 16, QChar('0')).toUpper());
}

void TfMain::ButtonSetClick() {
  const uint16_t Address = AddressField(ComboBoxSA);  // first: a bad address stops before the data is read
  const uint8_t Value = ByteFromText(ComboBoxSD->currentText().toStdString(), true, 0, nullptr);
  if (AccessRefused(Address, true)) return;
  WritePortByte(Address, Value);
}

void TfMain::ButtonViewClick() {
  if (!fProbe) {
    fProbe = new TfProbe(this);
    fProbe->OnRecordsChanged = [this] { LabelStatCount->SetCaption(QString::number(ProbeRecordCount)); };
  } else {
    fProbe->Redraw();  // the picture shown when it was hidden may be of records since replaced
  }
  if (fProbe->isMinimized()) fProbe->setWindowState(fProbe->windowState() & ~Qt::WindowMinimized);
  fProbe->show();
  fProbe->raise();
  fProbe->activateWindow();
}

void TfMain::ButtonProbeClick() {
  if (ProbeRunning) {
    ProbeRunning = false;  // the running capture ends at its next test of the flag
    return;
  }
  ProbeRunning = true;
  if (fProbe) fProbe->UpdateFileCommands();
  TMainLoopWindow Window(ButtonProbe, ButtonApplyToScreen,
                         [this] { LabelStatCount->SetCaption(QString::number(ProbeRecordCount)); });
  QApplication::processEvents();
  const TProbeRun Run = RunProbeCapture(Window);
  ButtonProbe->SetDown(false);
  if (fProbe) {
    fProbe->UpdateFileCommands();
    fProbe->Redraw();  // a shorter recording must not be looked at from beyond its end
  }
  LabelF->SetCaption(QString::number(ProbeLoopRate(Run)));
  LabelStatCount->SetCaption(QString::number(ProbeRecordCount));  // also after a run without looks
  if (Run.StoreFull)
    ReportWarning("The probe store cannot hold more than %1 records; the capture ended there.",
                  {std::to_string(ProbeRecordCount)});
}
