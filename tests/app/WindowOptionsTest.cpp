// The main window and the probe viewer keep their settings in the options file from one run to
// the next: each "run" below is a main window made and destroyed over the same file.

#include <QComboBox>
#include <QSignalSpy>

#include "PathsWindowFixture.h"
#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"
#include "instruments/Probe.h"
#include "numeric/DParser.h"
#include "numeric/RegionalScope.h"
#include "options/DIniFile.h"

namespace {
struct WindowOptionsTest : TPathsWindowFixture {
  WindowOptionsTest() {
    Main.reset();  // the fixture's window ran without an options file
    ProbeZoom = DefaultProbeZoom;
    Start();
  }
  ~WindowOptionsTest() override {
    Main.reset();
    MainIni = nullptr;
    ClearProbeRecords();
    ProbeZoom = DefaultProbeZoom;
    ProbeFileName.clear();
  }
  // Ends the run (the window stores its settings, the file is written) and starts the next on
  // the file as written; Edit changes the file between the runs.
  void Restart(const std::function<void(TDIniFile&)>& Edit = {}) {
    Main.reset();
    if (Edit) Edit(*Ini);
    ASSERT_TRUE(Ini->Save());
    ProbeZoom = DefaultProbeZoom;
    ProbeFileName.clear();
    Start();
  }
  void Start() {
    MainIni = nullptr;
    Ini = std::make_unique<TDIniFile>(Root + "home/options.ini");
    MainIni = Ini.get();
    Main = std::make_unique<TfMain>("sim");
  }
  QString Text(const char* Field) { return Find<QComboBox>(Field)->currentText(); }
  // The keys of a section in the order of the file.
  std::vector<std::string> Keys(const std::string& Section) {
    std::vector<std::string> Names;
    for (int32_t i = 0; i < Ini->SectionCount(); ++i)
      if (Ini->Section(i).Name == Section)
        for (const auto& Key : Ini->Section(i).Keys) Names.push_back(Key.Name);
    return Names;
  }
  std::unique_ptr<TDIniFile> Ini;
};

TEST_F(WindowOptionsTest, FirstStartShowsTheLayoutsTextsAndStoresEveryRowInOrder) {
  const std::pair<const char*, const char*> Initial[] = {
      {"ComboBoxInt", ""},        {"ComboBoxGA", "$3F8+3"}, {"ComboBoxSA", "$3F8+3"}, {"ComboBoxSD", "$00"},
      {"ComboBoxCrumb", "1:1"},   {"ComboBoxF", "10"},      {"ComboBoxGR", "13.5"},   {"ComboBoxGC", "1e-6"},
      {"ComboBoxRU", "2"},        {"ComboBoxRC", "1e-6"},   {"ComboBoxUN", "-11.5"},  {"ComboBoxUP", "11.5"},
      {"ComboBoxROut", "10000"},  {"ComboBoxUC", "100e-9"}, {"ComboBoxUR", "1e5"},    {"ComboBoxUMax", "7.5"},
      {"ComboBoxUMin", "-7.5"},   {"ComboBoxURC", "1000"},  {"ComboBoxURB", "10000"}, {"ComboBoxCR", "1000000"}};
  for (int Run = 0; Run < 2; ++Run) {  // the first start, and the start after it
    for (const auto& [Field, Expected] : Initial) EXPECT_EQ(Text(Field), Expected) << Field << " run " << Run;
    EXPECT_EQ(Main->Common->ComboBoxComAddr->currentIndex(), 0);
    EXPECT_EQ(Main->PageControl1->ActivePageIndex(), pgCommon);
    EXPECT_FALSE(Main->Common->ButtonApplyToScreen->Down());
    EXPECT_EQ(Main->Generator->ComboBoxType->currentIndex(), 0);
    Restart();
  }
  const std::vector<std::string> Rows = {"ComAddr", "Interrupt", "Screen", "PageIndex", "GetAddr", "SetAddr",
                                         "SetData", "Type",      "Crumb",  "Frequency", "GR",      "GC",
                                         "RU",      "RC",        "UN",     "UP",        "ROut",    "UC",
                                         "UR",      "UMax",      "UMin",   "URC",       "URB",     "CR"};
  std::vector<std::string> Stored;
  for (const std::string& Key : Keys("Options"))
    if (std::find(Rows.begin(), Rows.end(), Key) != Rows.end()) Stored.push_back(Key);
  EXPECT_EQ(Stored, Rows);
  EXPECT_EQ(Ini->ReadString("Options", "Frequency", ""), "10");
}

TEST_F(WindowOptionsTest, PortPageSwitchAndFieldsComeBack) {
  Main->Common->ComboBoxComAddr->setCurrentIndex(2);  // COM3
  ShowPage(pgGetR);
  QTest::mouseClick(Main->Common->ButtonApplyToScreen, Qt::LeftButton);
  ASSERT_TRUE(Main->Common->ButtonApplyToScreen->Down());
  Main->Generator->ComboBoxF->setEditText("1 000");  // kept as typed, not as a number
  Main->Generator->ComboBoxType->setCurrentIndex(2);
  Main->Generator->ComboBoxGR->setEditText("22k");
  Main->move(40, 50);
  Restart();
  EXPECT_EQ(Main->Common->ComboBoxComAddr->currentIndex(), 2);
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), pgGetR);
  EXPECT_TRUE(Main->Common->ButtonApplyToScreen->Down());
  EXPECT_EQ(Text("ComboBoxF"), "1 000");
  EXPECT_EQ(Main->Generator->ComboBoxType->currentIndex(), 2);
  EXPECT_EQ(Text("ComboBoxGR"), "22k");
  EXPECT_EQ(Main->pos(), QPoint(40, 50));
  EXPECT_EQ(ModemStatusAddress, 0x3E8 + 6);  // the stored port is the one in use
}

// Typed under French, stored, and read under English and German: every field keeps its value.
TEST_F(WindowOptionsTest, NumberFieldsReadTheSameUnderAnotherLocale) {
  const char* const Fields[] = {"ComboBoxInt", "ComboBoxGA",   "ComboBoxSA",   "ComboBoxSD",  "ComboBoxCrumb",
                                "ComboBoxF",   "ComboBoxGR",   "ComboBoxGC",   "ComboBoxRU",  "ComboBoxRC",
                                "ComboBoxUN",  "ComboBoxUP",   "ComboBoxROut", "ComboBoxUC",  "ComboBoxUR",
                                "ComboBoxUMax", "ComboBoxUMin", "ComboBoxURC", "ComboBoxURB", "ComboBoxCR"};
  const std::pair<const char*, const char*> French[] = {
      {"ComboBoxInt", "2 500"},   {"ComboBoxF", "1 000,5"}, {"ComboBoxGR", "13,5"},     {"ComboBoxGC", "1,5e-6"},
      {"ComboBoxRU", "2,25"},     {"ComboBoxUN", "-11,5"},  {"ComboBoxUP", "11,5"},     {"ComboBoxUMax", "7,5"},
      {"ComboBoxUMin", "-7,5"},   {"ComboBoxUC", "100,5e-9"}, {"ComboBoxCR", "1\u202F000\u202F000"},
      {"ComboBoxCrumb", "1:2,5"}, {"ComboBoxURC", "sqrt(2)*1e3"}};
  const auto ValueOf = [&](const char* Field) {
    TParserMessages Messages;
    return NumberFromText(Text(Field).toStdString(), true, &Messages, -1e30L, 0, 1e30L);
  };
  std::map<std::string, long double> Expected;
  {
    TLocaleScope Locale("fr_FR.UTF-8");
    ASSERT_TRUE(Locale.Loaded());
    for (const auto& [Field, Typed] : French) Find<QComboBox>(Field)->setEditText(QString::fromUtf8(Typed));
    for (const char* Field : Fields) Expected[Field] = ValueOf(Field);
    Main.reset();
    ASSERT_TRUE(Ini->Save());
  }
  EXPECT_EQ(Ini->ReadString("Options", "UN", ""), "-11.5");
  EXPECT_EQ(Ini->ReadString("Options", "CR", ""), "1000000");
  for (const char* Name : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    TLocaleScope Locale(Name);
    ASSERT_TRUE(Locale.Loaded());
    Start();
    for (const char* Field : Fields)
      EXPECT_EQ(ValueOf(Field), Expected[Field]) << Field << " under " << Name << ": " << Text(Field).toStdString();
    Main.reset();  // stored again under this locale
    ASSERT_TRUE(Ini->Save());
  }
  {
    // A first start under German: the layout's texts, which carry the user's separators already.
    TLocaleScope Locale("de_DE.UTF-8");
    Main.reset();
    Ini->DeleteSection("Options");
    ASSERT_TRUE(Ini->Save());
    Start();
    EXPECT_EQ(Text("ComboBoxUN"), "-11,5");
    EXPECT_EQ(ValueOf("ComboBoxUN"), -11.5L);
    EXPECT_EQ(ValueOf("ComboBoxGR"), 13.5L);
  }
  // A file from before the stored form holds the texts as typed: they load as they stand.
  Restart([](TDIniFile& File) {
    File.DeleteValue("Options", "FieldNumbers");
    File.WriteString("Options", "GR", "13,5");
  });
  EXPECT_EQ(Text("ComboBoxGR"), "13,5");
}

TEST_F(WindowOptionsTest, MissingAndOutOfRangeValues) {
  Restart([](TDIniFile& File) {
    File.DeleteValue("Options", "CR");
    File.WriteString("Options", "ComAddr", "7");
    File.WriteString("Options", "PageIndex", "11");
    File.WriteString("Options", "Type", "3");
    File.WriteString("Options", "GC", "not a number");
  });
  EXPECT_EQ(Text("ComboBoxCR"), "1000000");
  EXPECT_EQ(Main->Common->ComboBoxComAddr->currentIndex(), -1);  // no port selected
  EXPECT_EQ(ModemStatusAddress, 0);
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), -1);  // no page
  EXPECT_EQ(Main->Generator->ComboBoxType->currentIndex(), -1);     // the generator takes its first type
  EXPECT_EQ(Text("ComboBoxGC"), "not a number");         // loaded as it is, refused when used
  Restart();
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), -1);
  ShowPage(pgProbe);  // a tab brings a page back
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), pgProbe);
}

TEST_F(WindowOptionsTest, LoadingRunsNoChangeHandler) {
  Ini->WriteString("Options", "ComAddr", "1");
  Ini->WriteString("Options", "PageIndex", "3");
  Ini->WriteString("Options", "Type", "1");
  Ini->WriteString("Options", "Frequency", "250");
  QSignalSpy Port(Main->Common->ComboBoxComAddr, &QComboBox::currentIndexChanged);
  QSignalSpy Page(Main->PageControl1, &TDPageControl::Change);
  QSignalSpy Type(Main->Generator->ComboBoxType, &QComboBox::currentIndexChanged);
  QSignalSpy Frequency(Main->Generator->ComboBoxF, &QComboBox::editTextChanged);
  Main->MainWindowOptions(false);
  EXPECT_EQ(Main->Common->ComboBoxComAddr->currentIndex(), 1);
  EXPECT_EQ(Main->PageControl1->ActivePageIndex(), 3);
  EXPECT_EQ(Main->Generator->ComboBoxType->currentIndex(), 1);
  EXPECT_EQ(Text("ComboBoxF"), "250");
  EXPECT_EQ(Port.count() + Page.count() + Type.count() + Frequency.count(), 0);
}

TEST_F(WindowOptionsTest, TheViewerKeepsItsZoomFileAndPlace) {
  QTest::mouseClick(Button("ButtonView"), Qt::LeftButton);
  EXPECT_EQ(ProbeZoom, DefaultProbeZoom);
  EXPECT_EQ(ProbeFileName, DefaultProbeFileName());
  Main->Probe->fProbe->SetProbeZoom(35);
  ProbeFileName = "%HOME%/run.dat";
  Main->Probe->fProbe->setGeometry(300, 200, 500, 260);
  const QRect Place = Main->Probe->fProbe->geometry();
  Restart();
  EXPECT_EQ(Ini->ReadString("Probe", "Zoom", ""), "35");
  QTest::mouseClick(Button("ButtonView"), Qt::LeftButton);
  EXPECT_EQ(ProbeZoom, 35);
  EXPECT_EQ(ProbeFileName, "%HOME%/run.dat");
  EXPECT_EQ(Main->Probe->fProbe->geometry(), Place);

  const std::pair<const char*, int32_t> Zooms[] = {{"0", DefaultProbeZoom},  // would stall the columns
                                                   {"-4", DefaultProbeZoom},
                                                   {"500", 500},  // beyond "Select", used as read
                                                   {"2147483647", MaxStoredProbeZoom}};
  for (const auto& [Stored, Used] : Zooms) {
    Restart([Stored](TDIniFile& File) { File.WriteString("Probe", "Zoom", Stored); });
    ProbeRecords.assign(3, TStat{});
    ProbeRecordCount = 3;
    QTest::mouseClick(Button("ButtonView"), Qt::LeftButton);
    EXPECT_EQ(ProbeZoom, Used) << Stored;
    Main->Probe->fProbe->ImagePFill();  // draws without failing
    EXPECT_EQ(Main->Probe->fProbe->ImageP->UserArea().Right, TProbeLayout::ContentSteps(3, Used)) << Stored;
  }
  ClearProbeRecords();
}
}  // namespace
