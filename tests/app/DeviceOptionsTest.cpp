// The port device choice and the simulated bench's parts in the options file: what is stored,
// what a start opens, and a changed file taking effect on the running window.

#include "port/DeviceOptions.h"
#include "port/DeviceSession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "MainWindowFixture.h"
#include "port/BenchCircuits.h"
#include "port/PortIo.h"
#include "port/SimBench.h"

namespace {

// Gives each test its own temporary folder and an options file in it, made on first use, so no
// test reads another's file.
struct PortOptionsTest : TMainWindowFixture {
  PortOptionsTest() {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array; Folder copies
    // the resulting path before the array goes out of scope.
    char Pattern[] = "/tmp/lintavo-options-XXXXXX";
    Folder = mkdtemp(Pattern);
    KeepPortDeviceChoice("");  // the fixture's window, opened by name, counts as no choice here
  }
  ~PortOptionsTest() override {
    // Here, not at a test's end: a failed assertion must not leave the hook on a freed window.
    SetPortOptionsLoaded(nullptr);
    // The options file is released before its folder is removed.
    Ini.reset();
    std::filesystem::remove_all(Folder);
  }
  TDIniFile& Options() {
    if (!Ini) Ini = std::make_unique<TDIniFile>(Folder + "/Lintavo.ini");
    return *Ini;
  }
  TBenchPartsScope BuiltParts;
  std::string Folder;
  std::unique_ptr<TDIniFile> Ini;
};

TEST_F(PortOptionsTest, OnlyAChosenDeviceIsStoredAndOpenedWhenTheCommandLineNamesNone) {
  RWPortOptions(Options(), true);
  // Saving before any device was chosen writes no Device key.
  EXPECT_FALSE(Options().ValueExists("Options", "Device")) << "the default is found afresh at each start";

  Options().WriteString("Options", "Device", "/dev/ttyUSB7");
  RWPortOptions(Options(), false);
  EXPECT_EQ(DeviceToOpen(""), "/dev/ttyUSB7");
  // A device named on the command line wins over the stored one.
  EXPECT_EQ(DeviceToOpen("sim"), "sim") << "the command line wins";

  ChoosePortDeviceOrReport("sim");
  RWPortOptions(Options(), true);
  // Choosing "sim" in the list makes it the choice that is saved.
  EXPECT_EQ(Options().ReadString("Options", "Device", ""), "sim") << "chosen again in the list";
}

TEST_F(PortOptionsTest, DeviceThatFailsAtStartKeepsTheStoredChoice) {
  KeepPortDeviceChoice("/dev/lintavo-missing");
  TfMain Other(QString::fromStdString(DeviceToOpen("")));
  // The missing device falls back to the bench with exactly one report.
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  EXPECT_EQ(Reported().size(), 1);
  EXPECT_EQ(ChosenPortDevice(), "/dev/lintavo-missing") << "the bench in its place is no choice";
  TfMain Named(QString::fromStdString(DeviceToOpen("sim")));
  EXPECT_EQ(ChosenPortDevice(), "sim") << "a device named at start that opens is a choice";
}

TEST_F(PortOptionsTest, BenchPartsAreStoredAndRefusedValuesReported) {
  RWPortOptions(Options(), true);
  EXPECT_EQ(Options().ReadString("Bench", "GetR.R", ""), "470000");
  EXPECT_EQ(Options().ReadString("Bench", "Probe.Ring", ""), "1");
  // Defaults are written on the first save: 470000 for GetR.R, 1 for Probe.Ring and 165 for
  // In8.Byte.
  EXPECT_EQ(Options().ReadString("Bench", "In8.Byte", ""), "165");

  Options().WriteString("Bench", "GetR.R", "4.7e3");
  Options().WriteString("Bench", "GetC.C", "0");
  Options().WriteString("Bench", "LineHigh", "twelve");
  Options().WriteString("Bench", "In8.Byte", "300");
  RWPortOptions(Options(), false);
  // "4.7e3" is read as a number in exponent form: 4700.
  EXPECT_EQ(BenchParts().GetR.R, 4700);
  // A capacitance of 0 is refused, and the default part's C is kept.
  EXPECT_EQ(BenchParts().GetC.C, TOscillatorParts().C);
  // "twelve" is refused, and LineHigh keeps 11.5.
  EXPECT_EQ(BenchParts().LineHigh, 11.5);
  // 300 is not refused: it becomes 300 - 256 = 44, the low eight bits, and is not named in the
  // report.
  EXPECT_EQ(BenchParts().In8Byte, 44);
  ASSERT_EQ(Reported().size(), 1) << "one report for all refused values";
  // Both refused values are named in the one report, in the order given here.
  EXPECT_TRUE(Reported()[0].contains("'LineHigh=twelve, GetC.C=0'")) << Reported()[0].toStdString();
}

TEST_F(PortOptionsTest, ChangedFileTakesEffectOnTheRunningWindow) {
  // The hook reloads the port device after each load of the options, so changed bench parts reach
  // the active circuit.
  SetPortOptionsLoaded(ReloadPortDevice);
  // The read and write callback is registered under the key &Folder, and later unregistered by the
  // same key.
  Options().RegisterRW({&Folder, [this](bool Save) { RWPortOptions(Options(), Save); }});
  ShowPage(pgGetR);
  Options().WriteString("Bench", "GetR.R", "1000");
  Options().RWAll(false);  // as after "Yes" to the reload question; the file still says 470000
  auto* Bench = dynamic_cast<TSimBench*>(&ActivePortIo());
  ASSERT_NE(Bench, nullptr);
  auto* Charger = dynamic_cast<TRcCharger*>(Bench->Circuit());
  ASSERT_NE(Charger, nullptr);
  EXPECT_EQ(Charger->Parts.R, 470000) << "the reload read the file, not the model";

  // The model is written to the file and saved, then the file is changed to 2200 and saved again,
  // so the next load reads the changed value.
  RWPortOptions(Options(), true);
  Options().Save();
  Options().WriteString("Bench", "GetR.R", "2200");
  Options().Save();
  Options().RWAll(false);
  Charger = dynamic_cast<TRcCharger*>(dynamic_cast<TSimBench&>(ActivePortIo()).Circuit());
  ASSERT_NE(Charger, nullptr);
  // After the reload the active bench is wired with a new charger that holds the new resistance.
  EXPECT_EQ(Charger->Parts.R, 2200) << "the wired circuit has the new part";
  Options().UnregisterRW({&Folder, [](bool) {}});
}

}  // namespace
