// lintavo-cli as scripts use it: the real program as a process on the simulated bench, its output
// parsed back, its exit codes, its files read back by lintavo's own reader and by sigrok-cli.

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CompanionRun.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"

namespace {
std::string ReadAll(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The values of one JSON Lines object, by key (numbers only).
std::map<std::string, double> JsonNumbers(const std::string& Line) {
  std::map<std::string, double> Values;
  size_t Pos = 0;
  while ((Pos = Line.find('"', Pos)) != std::string::npos) {
    const size_t End = Line.find('"', Pos + 1);
    const std::string Key = Line.substr(Pos + 1, End - Pos - 1);
    const size_t Start = Line.find_first_not_of(": ", End + 1);
    const size_t Stop = Line.find_first_of(",}", Start);
    const std::string Value = Line.substr(Start, Stop - Start);
    if (Value != "null" && Value != "true" && Value != "false") Values[Key] = Number(Value);
    Pos = Stop;
  }
  return Values;
}

// Medians: a run that the machine's load delayed does not decide.
double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values.at(Values.size() / 2);
}

// The median of each key over JSON Lines.
std::map<std::string, double> MedianJsonNumbers(const std::string& Lines) {
  std::map<std::string, std::vector<double>> All;
  std::istringstream In(Lines);
  std::string Line;
  while (std::getline(In, Line))
    for (const auto& [Key, Value] : JsonNumbers(Line)) All[Key].push_back(Value);
  std::map<std::string, double> Medians;
  for (auto& [Key, Values] : All) Medians[Key] = Median(Values);
  return Medians;
}

struct CompanionTest : ::testing::Test {
  TCompanionRun Run;
};

TEST_F(CompanionTest, HelpAndVersionGoToStandardOutputAndUsageErrorsExitWithTwo) {
  const TCompanionResult Help = Run.Run({"--help"});
  EXPECT_EQ(Help.ExitCode, 0);
  EXPECT_NE(Help.Out.find("Usage: lintavo-cli COMMAND"), std::string::npos);
  EXPECT_NE(Help.Out.find("measure"), std::string::npos);
  EXPECT_TRUE(Help.Err.empty());
  const TCompanionResult Version = Run.Run({"--version"});
  EXPECT_EQ(Version.ExitCode, 0);
  EXPECT_EQ(Version.Out.rfind("lintavo-cli ", 0), 0u);
  for (const char* Command : {"devices", "measure", "probe", "generate", "morse", "in8", "out8"}) {
    const TCompanionResult CommandHelp = Run.Run({Command, "--help"});
    EXPECT_EQ(CommandHelp.ExitCode, 0) << Command;
    EXPECT_NE(CommandHelp.Out.find(std::string("Usage: lintavo-cli ") + Command), std::string::npos) << CommandHelp.Out;
  }
  const std::vector<std::vector<std::string>> Wrong = {
      {},
      {"frobnicate"},
      {"measure"},
      {"measure", "getx", "--device", "sim"},
      {"measure", "getr", "--device"},
      {"measure", "getr", "--bogus"},
      {"measure", "getr", "--device", "sim", "--set", "RU=abc"},
      {"measure", "getr", "--device", "sim", "--set", "RU=31"},  // beyond the field's limit
      {"measure", "getr", "--device", "sim", "--set", "NoSuchField=1"},
      // A decimal comma would be read as a thousands separator: 2.2e-5 or 15 Hz, silently.
      {"measure", "getr", "--device", "sim", "--set", "RC=2,2e-6"},
      {"generate", "--device", "sim", "--frequency", "1,5", "-t", "0.1"},
      {"measure", "getr", "--device", "sim", "--bench", "GetR.R=0"},
      {"measure", "getr", "--device", "sim", "--port", "5"},
      {"measure", "getr", "--device", "sim", "--format", "xml"},
      {"probe", "--device", "sim", "--duration", "-1"},
      {"probe", "--device", "sim", "--duration", "0.1", "--output", "capture.csv"},  // no form of that name
      {"generate", "--device", "sim", "--type", "saw"},
      {"out8", "300", "--device", "sim"},
      {"devices", "--realtime=1"},
  };
  for (const auto& Arguments : Wrong) {
    const TCompanionResult Result = Run.Run(Arguments);
    std::string Line;
    for (const auto& A : Arguments) Line += A + " ";
    EXPECT_EQ(Result.ExitCode, 2) << Line << Result.Err;
    EXPECT_TRUE(Result.Out.empty()) << Line;
    EXPECT_NE(Result.Err.find("Try 'lintavo-cli"), std::string::npos) << Line << Result.Err;
  }
}

TEST_F(CompanionTest, ADeviceThatCannotBeOpenedExitsWithOneAndSaysWhy) {
  const TCompanionResult Result = Run.Run({"measure", "getr", "--device", "/dev/ttyUSB97"});
  EXPECT_EQ(Result.ExitCode, 1);
  EXPECT_TRUE(Result.Out.empty());
  EXPECT_NE(Result.Err.find("/dev/ttyUSB97"), std::string::npos) << Result.Err;
  EXPECT_EQ(Run.Run({"measure", "getr", "--device", "nonsense"}).ExitCode, 1);
}

TEST_F(CompanionTest, DevicesListTheBench) {
  const TCompanionResult Result = Run.Run({"devices"});
  ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
  std::vector<std::string> Header;
  const auto Rows = CsvRows(Result.Out, &Header);
  EXPECT_EQ(Header, (std::vector<std::string>{"id", "caption"}));
  ASSERT_FALSE(Rows.empty());
  EXPECT_EQ(Rows.back(), (std::vector<std::string>{"sim", "Simulated bench"}));
  const TCompanionResult Json = Run.Run({"devices", "--format=json"});
  EXPECT_NE(Json.Out.find("{\"id\": \"sim\", \"caption\": \"Simulated bench\"}"), std::string::npos) << Json.Out;
  // It leaves no user folder behind: lintavo's first run is still to come.
  EXPECT_EQ(Run.Run({"measure", "getr", "-d", "sim"}).ExitCode, 0);
  EXPECT_FALSE(QFileInfo::exists(Run.Folder("config") + "/Morbek"));
}

// The bench runs in real time in another process on a shared machine: its circuits are chosen slow
// enough that a late look of a few milliseconds stays within the tolerances.
TEST_F(CompanionTest, MeasurementsGiveTheBenchsPartsInCsvAndJson) {
  {
    const TCompanionResult R = Run.Run({"measure", "getr", "-d", "sim", "--bench", "GetR.R=2.2e6", "--repeat", "3"});
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    std::vector<std::string> Header;
    const auto Rows = CsvRows(R.Out, &Header);
    EXPECT_EQ(Header, (std::vector<std::string>{"t [s]", "R [Ohm]"}));
    ASSERT_EQ(Rows.size(), 3u);
    std::vector<double> Ohms;
    for (const auto& Row : Rows) Ohms.push_back(Number(Row[1]));
    EXPECT_NEAR(Median(Ohms), 2.2e6, 2.2e6 * 0.03);
  }
  {
    const TCompanionResult C = Run.Run({"measure", "getc", "--device=sim", "--bench=GetC.C=7.215e-8", "--format", "json"});
    ASSERT_EQ(C.ExitCode, 0) << C.Err;
    const auto Values = JsonNumbers(C.Out);
    ASSERT_TRUE(Values.count("C_F")) << C.Out;
    EXPECT_NEAR(Values.at("C_F"), 7.215e-8, 7.215e-8 * 0.03);
  }
  {
    const TCompanionResult U =
        Run.Run({"measure", "getu", "-d", "sim", "--bench", "GetU.C=1e-5", "--set", "UC=1e-5", "-f", "json", "-n", "3"});
    ASSERT_EQ(U.ExitCode, 0) << U.Err;
    const auto Values = MedianJsonNumbers(U.Out);
    EXPECT_NEAR(Values.at("U_CTS_V"), 6, 0.25);
    EXPECT_NEAR(Values.at("U_DSR_V"), 1.2, 0.25);
    EXPECT_NEAR(Values.at("U_RI_V"), 0.6, 0.25);
    EXPECT_NEAR(Values.at("U_DCD_V"), 3, 0.25);
  }
  {
    const TCompanionResult H =
        Run.Run({"measure", "geth", "-d", "sim", "--bench", "GetU.C=1e-5", "--set", "UC=1e-5", "--bench", "GetU.RB=20000",
                 "--set", "URB=20000", "-f", "json", "-n", "3"});
    ASSERT_EQ(H.ExitCode, 0) << H.Err;
    const auto Values = MedianJsonNumbers(H.Out);
    EXPECT_NEAR(Values.at("IC_A"), 0.003, 0.0004);  // (6 - 3) V / 1 kOhm
    EXPECT_NEAR(Values.at("IB_A"), 0.00003, 0.00001);  // (1.2 - 0.6) V / 20 kOhm
  }
  {
    const TCompanionResult F = Run.Run({"measure", "getf", "-d", "sim", "--bench", "GetF.DcdHz=5", "--bench", "GetF.RiHz=11",
                                        "--bench", "GetF.DsrHz=2", "--bench", "GetF.CtsHz=17"});
    ASSERT_EQ(F.ExitCode, 0) << F.Err;
    std::vector<std::string> Header;
    const auto Rows = CsvRows(F.Out, &Header);
    EXPECT_EQ(Header, (std::vector<std::string>{"f_DCD [Hz]", "f_RI [Hz]", "f_DSR [Hz]", "f_CTS [Hz]", "loop [Hz]"}));
    ASSERT_EQ(Rows.size(), 1u);
    const double Expected[4] = {5, 11, 2, 17};
    for (int Line = 0; Line < 4; ++Line) EXPECT_NEAR(Number(Rows[0][size_t(Line)]), Expected[Line], 1) << Header[size_t(Line)];
  }
}

TEST_F(CompanionTest, SettingsNotGivenComeFromTheOptionsFileWhichStaysAsItIs) {
  // Stored as the window stores them, and a bench the user set up; RU in the plain form.
  const std::string Options =
      "[Options]\r\nDevice=sim\r\nRU=4\r\nRC=2e-6\r\nFieldNumbers=Plain\r\n[Bench]\r\nGetR.R=300000\r\nGetR.U=4\r\n";
  Run.WriteOptions(Options);
  const QFileInfo Before(QString::fromStdString(Run.OptionsFile()));
  const TCompanionResult R = Run.Run({"measure", "getr", "--bench", "GetR.C=2e-6", "-f", "json", "-n", "3"});
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_NEAR(MedianJsonNumbers(R.Out).at("R_Ohm"), 300000, 300000 * 0.03);
  // A --set wins over the file: with the threshold taken as 2 V the same charge time reads as
  // another resistance.
  const TCompanionResult Given = Run.Run({"measure", "getr", "--bench", "GetR.C=2e-6", "--set", "RU=2", "-f", "json"});
  ASSERT_EQ(Given.ExitCode, 0) << Given.Err;
  EXPECT_GT(JsonNumbers(Given.Out).at("R_Ohm"), 300000 * 1.5);
  EXPECT_EQ(ReadAll(Run.OptionsFile()), Options);
  EXPECT_EQ(QFileInfo(QString::fromStdString(Run.OptionsFile())).lastModified(), Before.lastModified());
  // A stored text the field refuses is a failure of the run, not of the command line.
  Run.WriteOptions("[Options]\nDevice=sim\nRU=twelve\nFieldNumbers=Plain\n");
  const TCompanionResult Refused = Run.Run({"measure", "getr"});
  EXPECT_EQ(Refused.ExitCode, 1);
  EXPECT_NE(Refused.Err.find("RU=twelve"), std::string::npos) << Refused.Err;
}

TEST_F(CompanionTest, NumbersAreWrittenWithAPointUnderADecimalCommaLocale) {
  Run.Environment.insert("LOCPATH", LINTAVO_TEST_LOCALE_DIR);
  Run.Environment.insert("LC_ALL", "de_DE.UTF-8");
  // A file from before the plain form holds the fields as typed under the user's separators.
  Run.WriteOptions("[Options]\nDevice=sim\nRC=0,000002\n[Bench]\nGetR.C=2e-6\n");
  const TCompanionResult R =
      Run.Run({"measure", "getr", "--set", "RU=2.0", "--bench", "GetR.R=3e5", "-n", "3", "--interval", "0"});
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  const auto Rows = CsvRows(R.Out);
  ASSERT_EQ(Rows.size(), 3u);
  std::vector<double> Ohms;
  for (const auto& Row : Rows) {
    ASSERT_EQ(Row.size(), 2u) << R.Out;
    Ohms.push_back(Number(Row[1]));
  }
  EXPECT_NEAR(Median(Ohms), 300000, 300000 * 0.03);
}

TEST_F(CompanionTest, AProbeCaptureIsWrittenAsVcdThatSigrokReadsBack) {
  const std::string Path = Run.Folder("tmp").toStdString() + "/capture.vcd";
  const TCompanionResult Capture =
      Run.Run({"probe", "-d", "sim", "--duration", "0.5", "--output", Path, "--bench", "Probe.DcdHz=10", "--bench",
               "Probe.DsrHz=20", "--bench", "Probe.CtsHz=40", "--bench", "Probe.Ring=0"});
  ASSERT_EQ(Capture.ExitCode, 0) << Capture.Err;
  QProcess Sigrok;
  Sigrok.start("sigrok-cli", {"-I", "vcd:downsample=10000", "-i", QString::fromStdString(Path), "-O", "csv"});
  ASSERT_TRUE(Sigrok.waitForFinished(60000));
  ASSERT_EQ(Sigrok.exitCode(), 0) << Sigrok.readAllStandardError().toStdString();
  std::istringstream In(Sigrok.readAllStandardOutput().toStdString());
  std::string Line, Channels, Previous;
  int Read[4] = {};
  while (std::getline(In, Line)) {
    if (Line.rfind("; Channels", 0) == 0) Channels = Line;
    if (Line.empty() || Line[0] == ';' || Line.rfind("META", 0) == 0 || Line.rfind("logic", 0) == 0) continue;
    if (!Previous.empty())
      for (int Column = 0; Column < 4; ++Column) Read[Column] += Line[size_t(2 * Column)] != Previous[size_t(2 * Column)];
    Previous = Line;
  }
  EXPECT_NE(Channels.find("DCD, RI, DSR, CTS"), std::string::npos) << Channels;
  // The changes the file holds after its initial values, by the identifiers of its wires.
  int Written[4] = {};
  std::istringstream File(ReadAll(Path));
  bool Initial = false, Body = false;
  while (std::getline(File, Line)) {
    if (Line == "$dumpvars") Initial = true;
    if (Line == "$end" && Initial) Body = true, Initial = false;
    if (!Body || Line.size() != 2) continue;
    const size_t Wire = std::string("DRSC").find(Line[1]);
    if (Wire != std::string::npos) ++Written[Wire];
  }
  for (int Wire = 0; Wire < 4; ++Wire) EXPECT_EQ(Read[Wire], Written[Wire]) << Wire;
  // The sources as set: none on RI, the fastest on CTS (edge counts in real time vary with the load).
  EXPECT_GT(Written[0], 0);
  EXPECT_EQ(Written[1], 0);
  EXPECT_GT(Written[3], Written[0]);
}

TEST_F(CompanionTest, CtrlCEndsACaptureWithTheRecordingWritten) {
  // A name without a folder lies in the current folder.
  const std::string File = Run.Folder("tmp").toStdString() + "/capture.dat";
  const auto Process = Run.Start({"probe", "-d", "sim", "--output", "capture.dat", "--bench", "Probe.DcdHz=100"});
  QTest::qWait(1000);
  ASSERT_EQ(Process->state(), QProcess::Running) << Process->readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(Process->processId()), SIGINT);
  ASSERT_TRUE(Process->waitForFinished(20000));
  EXPECT_EQ(Process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Process->exitCode(), 0) << Process->readAllStandardError().toStdString();
  ClearProbeRecords();
  ASSERT_TRUE(LoadProbeFile(File));
  EXPECT_GT(ProbeRecordCount, 50);  // DCD alone changes 200 times a second
  ClearProbeRecords();
}

TEST_F(CompanionTest, OutputThatCannotBeWrittenIsAFailure) {
  // Found out before the capture, not after it.
  QElapsedTimer Timer;
  Timer.start();
  const TCompanionResult Result =
      Run.Run({"probe", "-d", "sim", "-t", "30", "-o", Run.Folder("tmp").toStdString() + "/no/such/folder/x.dat"});
  EXPECT_EQ(Result.ExitCode, 1);
  EXPECT_NE(Result.Err.find("x.dat"), std::string::npos) << Result.Err;
  EXPECT_LT(Timer.elapsed(), 10000);

  // A file-size limit that the recording passes (as a full disk would), also for root.
  QProcess Limited;
  Limited.setProcessEnvironment(Run.Environment);
  Limited.setChildProcessModifier([] {
    const rlimit Limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &Limit);
  });
  const QString Big = Run.Folder("tmp") + "/big.dat";
  Limited.start(TCompanionRun::Program(), {"probe", "-d", "sim", "-t", "0.5", "-o", Big, "--bench", "Probe.CtsHz=5000"});
  ASSERT_TRUE(Limited.waitForFinished(30000));
  EXPECT_EQ(Limited.exitCode(), 1);
  EXPECT_NE(Limited.readAllStandardError().indexOf("big.dat"), -1);

  // Results, a help or a version that standard output cannot take.
  for (const auto& [Name, Arguments] : std::vector<std::pair<const char*, QStringList>>{
           {"lintavo-cli", {"devices"}}, {"lintavo-cli", {"--help"}}, {"lintavo", {"--version"}}}) {
    QProcess Full;
    Full.setProcessEnvironment(Run.Environment);
    Full.setStandardOutputFile("/dev/full");
    Full.start(TCompanionRun::Program(Name), Arguments);
    ASSERT_TRUE(Full.waitForFinished(30000));
    EXPECT_EQ(Full.exitCode(), 1) << Name;
    EXPECT_NE(Full.readAllStandardError().indexOf("cannot be written"), -1) << Name << " " << Arguments.join(' ').toStdString();
  }
}

TEST_F(CompanionTest, ProbeChangesAsCsvAndTheOtherInstruments) {
  const TCompanionResult Probe =
      Run.Run({"probe", "-d", "sim", "-t", "0.3", "--bench", "Probe.DcdHz=0", "--bench", "Probe.DsrHz=0", "--bench",
               "Probe.CtsHz=10", "--bench", "Probe.Ring=0"});
  ASSERT_EQ(Probe.ExitCode, 0) << Probe.Err;
  std::vector<std::string> Header;
  const auto Rows = CsvRows(Probe.Out, &Header);
  EXPECT_EQ(Header, (std::vector<std::string>{"t [s]", "DCD", "RI", "DSR", "CTS"}));
  // The levels at the start, then CTS at 10 Hz: a change every 50 ms, the others held low.
  EXPECT_NEAR(double(Rows.size()), 7, 1.5);
  ASSERT_GE(Rows.size(), 2u);
  EXPECT_EQ(Number(Rows[0][0]), 0);
  for (size_t i = 1; i < Rows.size(); ++i) {
    EXPECT_GT(Number(Rows[i][0]), Number(Rows[i - 1][0]));
    EXPECT_NE(Rows[i][4], Rows[i - 1][4]);
    EXPECT_EQ(Rows[i][1] + Rows[i][2] + Rows[i][3], "000");
  }

  const TCompanionResult Generate = Run.Run({"generate", "-d", "sim", "--type", "impuls", "--frequency", "100", "-t", "0.5"});
  ASSERT_EQ(Generate.ExitCode, 0) << Generate.Err;
  const auto Played = CsvRows(Generate.Out);
  ASSERT_EQ(Played.size(), 1u);
  EXPECT_NEAR(Number(Played[0][0]), 100, 10);  // two toggles a period
  EXPECT_NEAR(Number(Played[0][1]), 0.5, 0.05);

  const TCompanionResult In8 = Run.Run({"in8", "-d", "sim", "--bench", "In8.Byte=90", "-f", "json"});
  ASSERT_EQ(In8.ExitCode, 0) << In8.Err;
  EXPECT_EQ(JsonNumbers(In8.Out.substr(0, In8.Out.find('\n'))).at("byte"), 90);

  const TCompanionResult Out8 = Run.Run({"out8", "$A5", "-d", "sim", "--clock", "1000", "-f", "json"});
  ASSERT_EQ(Out8.ExitCode, 0) << Out8.Err;
  const auto Sent = JsonNumbers(Out8.Out);
  EXPECT_EQ(Sent.at("byte"), 165);
  EXPECT_GE(Sent.at("bits"), 16);
  // Three clock steps a bit: at most a third of the clock, less where the machine is busy.
  EXPECT_GT(Sent.at("f_Hz"), 100);
  EXPECT_LT(Sent.at("f_Hz"), 345);

  const TCompanionResult Morse = Run.Run({"morse", "-d", "sim", "E", "#"});
  EXPECT_EQ(Morse.ExitCode, 0) << Morse.Err;
  EXPECT_NE(Morse.Err.find("no Morse code for #"), std::string::npos) << Morse.Err;
}

// On a terminal that standard output shares, the progress line goes before a result is written:
// a row must not be appended to "getr: run 3 of 3".
TEST_F(CompanionTest, TheProgressLineIsTakenAwayBeforeResultsOnTheSameTerminal) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> Runs = {
      {"getr: ", {"measure", "getr", "-d", "sim", "-n", "3", "-i", "0.6"}},
      {"probe: ", {"probe", "-d", "sim", "-t", "1.5", "--bench", "Probe.CtsHz=2"}}};
  const std::string Clear = "\r\033[K";
  for (const auto& [Progress, Arguments] : Runs) {
    const TCompanionResult Result = Run.RunOnTerminal(Arguments);
    EXPECT_EQ(Result.ExitCode, 0) << Result.Out;
    int Shown = 0;
    for (size_t At = Result.Out.find(Clear); At != std::string::npos; At = Result.Out.find(Clear, At + 1)) {
      const size_t Text = At + Clear.size(), Next = Result.Out.find(Clear, Text);
      if (Result.Out.compare(Text, Progress.size(), Progress) != 0) continue;
      ++Shown;
      // The progress text stands alone until the next one or the clearing takes it away.
      const std::string Line = Result.Out.substr(Text, Next == std::string::npos ? std::string::npos : Next - Text);
      EXPECT_NE(Next, std::string::npos) << "left on the terminal: " << Line;
      EXPECT_EQ(Line.find('\n'), std::string::npos) << "written after the progress line: " << Line;
    }
    EXPECT_GT(Shown, 0) << Progress << "no progress line:\n" << Result.Out;
  }
}

TEST_F(CompanionTest, TheProgramAnswersHelpAndVersionWithoutADisplay) {
  const TCompanionResult Help = Run.Run({"--help"}, "lintavo");
  EXPECT_EQ(Help.ExitCode, 0) << Help.Err;
  EXPECT_NE(Help.Out.find("Usage: lintavo"), std::string::npos);
  EXPECT_NE(Help.Out.find("Minimized"), std::string::npos);
  EXPECT_EQ(Run.Run({"-h"}, "lintavo").Out, Help.Out);
  const TCompanionResult Version = Run.Run({"--version"}, "lintavo");
  EXPECT_EQ(Version.ExitCode, 0);
  EXPECT_EQ(Version.Out.rfind("lintavo ", 0), 0u);
  // Anything else needs the window: without a display the program says so and ends with 2.
  const TCompanionResult NoDisplay = Run.Run({"-Minimized"}, "lintavo");
  EXPECT_EQ(NoDisplay.ExitCode, 2);
  EXPECT_NE(NoDisplay.Err.find("display"), std::string::npos) << NoDisplay.Err;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Run.OptionsFile())));
}
}  // namespace
