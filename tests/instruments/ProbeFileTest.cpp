#include "instruments/ProbeFile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "services/FileFixture.h"
#include "instruments/Probe.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "numeric/RegionalScope.h"
#include "clock/Clock.h"

namespace {
const std::string Bom = "\xEF\xBB\xBF";

std::string Head(int32_t Count, const std::string& Date = "", const std::string& Time = "00:00:00") {
  return Bom + "[Head]\r\nDate=" + Date + "\r\nTime=" + Time + "\r\nDataCount=" + std::to_string(Count) +
         "\r\n\r\n[Data]\r\n;Time [s], DCD, RI, DSR, CTS\r\n";
}

class ProbeFileTest : public FileFixture {
protected:
  ProbeFileTest() : SavedFrequency(PerformanceFrequency), SavedStart(ProbeStartTime) {
    PerformanceFrequency = 1000000;
    ProbeStartTime = 0;
    ClearProbeRecords();
  }
  ~ProbeFileTest() override {
    PerformanceFrequency = SavedFrequency;
    ProbeStartTime = SavedStart;
    ClearProbeRecords();
  }
  // Records at the given tick offsets from 5000000, the levels counting up in binary.
  static void Record(const std::vector<int64_t>& Offsets) {
    ClearProbeRecords();
    for (size_t i = 0; i < Offsets.size(); ++i)
      ProbeRecords.push_back({5000000 + Offsets[i], {uint8_t(i & 1), uint8_t(i >> 1 & 1), uint8_t(i >> 2 & 1), uint8_t(i >> 3 & 1)}});
    ProbeRecords.resize(ProbeRecords.size() + 5);  // capacity beyond the count is not saved
    ProbeRecordCount = int32_t(Offsets.size());
  }
  static std::string RawRecords() {
    return std::string(reinterpret_cast<const char*>(ProbeRecords.data()), size_t(ProbeRecordCount) * sizeof(TStat));
  }
  int64_t SavedFrequency;
  double SavedStart;
};

TEST_F(ProbeFileTest, EmptyRecordingsInBothForms) {
  for (const char* Name : {"empty.dat", "empty.txt"}) {
    ASSERT_TRUE(SaveProbeFile(Root + Name));
    EXPECT_EQ(Read(Root + Name), Head(0)) << Name;
    ProbeRecordCount = 7;
    ASSERT_TRUE(LoadProbeFile(Root + Name));
    EXPECT_EQ(ProbeRecordCount, 0);
  }
  EXPECT_TRUE(MessageHistory.empty());
}

TEST_F(ProbeFileTest, BinaryRecordingsComeBackByteForByte) {
  Record({0, 1, 17, 1500, 1000000, int64_t(1) << 40});
  const std::string Saved = RawRecords();
  ChangeCounts[0] = 3;
  ASSERT_TRUE(SaveProbeFile(Root + "Log.dat"));
  EXPECT_EQ(Read(Root + "Log.dat"), Head(6) + Saved);
  ASSERT_TRUE(LoadProbeFile(Root + "Log.dat"));
  EXPECT_EQ(ProbeRecordCount, 6);
  EXPECT_EQ(ProbeRecords.size(), 6u);
  EXPECT_EQ(RawRecords(), Saved);
  EXPECT_EQ(ChangeCounts[0], 0);  // loading does not restore the counters
  EXPECT_TRUE(MessageHistory.empty());
}

TEST_F(ProbeFileTest, TheExtensionChoosesTheForm) {
  EXPECT_EQ(ProbeFileForm("Log.TXT"), pfText);
  EXPECT_EQ(ProbeFileForm("/a.txt/Log"), pfBinary);
  for (const char* Name : {"Log.dat", "Log", "Log.csv"}) EXPECT_EQ(ProbeFileForm(Name), pfBinary) << Name;
  EXPECT_EQ(ProbeFileForm("Log.Vcd"), pfValueChangeDump);
  Record({0, 1500});
  ASSERT_TRUE(SaveProbeFile(Root + "Log.TXT"));
  EXPECT_EQ(Read(Root + "Log.TXT"), Head(2) + "0, 0, 0, 0, 0\r\n0.0015, 1, 0, 0, 0\r\n");
}

TEST_F(ProbeFileTest, TextLinesKeepTheFullStopUnderADecimalComma) {
  const TRegionalScope Comma(GermanSettings());
  ClearProbeRecords();
  ProbeRecords = {{100, {0, 0, 0, 0}}, {1600, {1, 0, 0, 1}}, {103, {0, 1, 1, 0}}};
  ProbeRecordCount = 3;
  ASSERT_TRUE(SaveProbeFile(Root + "comma.txt"));
  EXPECT_EQ(Read(Root + "comma.txt"), Head(3) + "0, 0, 0, 0, 0\r\n0.0015, 1, 0, 0, 1\r\n3E-6, 0, 1, 1, 0\r\n");
  EXPECT_EQ(RegionalSettings.DecimalSeparator, ",");
  EXPECT_EQ(FormatProbeTime(1, ","), "0,0015");
  // The general format with 6 significant digits.
  struct TCase {
    int64_t Ticks;
    const char* Text;
  };
  const TCase Cases[] = {{0, "0"},          {1500000, "1.5"},         {1234567890123, "1.23457E6"},
                         {10, "0.00001"},   {9, "9E-6"},              {999999500000, "1E6"},
                         {-2500, "-0.0025"}, {123456789, "123.457"},  {100000000000, "100000"},
                         {-3, "-3E-6"},     {1000000, "1"},           {1234560000000000, "1.23456E9"}};
  for (const TCase& Case : Cases) {
    ProbeRecords[1].Tim = 100 + Case.Ticks;
    EXPECT_EQ(FormatProbeTime(1, "."), Case.Text) << Case.Ticks;
  }
}

// 64-bit FNV-1a: the text and dump forms of a long recording are compared with what earlier
// versions wrote, by this digest of the file.
uint64_t Digest(std::string_view Bytes) {
  uint64_t Hash = 14695981039346656037u;
  for (unsigned char Byte : Bytes) Hash = (Hash ^ Byte) * 1099511628211u;
  return Hash;
}

// A long recording at irregular times, with what damaged files hold mixed in: times before the
// first record, the ends of the counter's range, levels that are not 0 or 1, repeated levels;
// and times that lie on the halves of six significant digits.
void RecordAwkwardly(int32_t Count) {
  ClearProbeRecords();
  ProbeRecords.resize(size_t(Count));
  int64_t Time = 777;
  for (int32_t i = 0; i < Count; ++i) {
    Time += 1 + int64_t(i) * 7919 % 1000003 + (i % 97 == 0 ? int64_t(i) * 1000000007 : 0);
    int64_t At = Time;
    if (i % 1009 == 5) At = 777 - int64_t(i) * 13;  // before the first
    if (i % 5003 == 7) At = i % 2 ? INT64_MAX : INT64_MIN;
    if (i % 211 == 3) At = 777 + 1500005 * int64_t(i % 7 + 1);  // on a half
    uint8_t Levels[4] = {uint8_t(i & 1), uint8_t(i >> 1 & 1), uint8_t(i >> 2 & 1), uint8_t(i >> 3 & 1)};
    if (i % 389 == 11) Levels[i % 4] = uint8_t(i % 256);
    if (i % 13 == 0 && i > 0) std::memcpy(Levels, ProbeRecords[size_t(i) - 1].Inp, 4);  // no change
    ProbeRecords[size_t(i)] = {At, {Levels[0], Levels[1], Levels[2], Levels[3]}};
  }
  ProbeRecordCount = Count;
}

TEST_F(ProbeFileTest, TextAndDumpFormsOfALongRecordingStayByteForByte) {
  struct TCase {
    int64_t Frequency;
    uint64_t Text, Dump;
    size_t TextSize, DumpSize;
  };
  const TCase Cases[] = {{1000000000, 0xd345042004e0c72u, 0x87f8c06785beb57bu, 3397710, 3680192},
                         {3579545, 0x6716cb689a621693u, 0xd0c2b6631c31fa5au, 3496838, 3818563},
                         {1000, 0x4b0a505d6bacb5ddu, 0x87f8c06785beb57bu, 3579413, 3680192}};
  RecordAwkwardly(150000);  // several megabytes: the lines cross the blocks they are written in
  for (const TCase& Case : Cases) {
    PerformanceFrequency = Case.Frequency;
    ASSERT_TRUE(SaveProbeFile(Root + "long.txt"));
    ASSERT_TRUE(SaveProbeFile(Root + "long.vcd"));
    const std::string Text = Read(Root + "long.txt"), Dump = Read(Root + "long.vcd");
    const std::string_view Changes = std::string_view(Dump).substr(Dump.find("$enddefinitions"));  // after the version
    EXPECT_EQ(Digest(Text), Case.Text) << Case.Frequency;
    EXPECT_EQ(Text.size(), Case.TextSize) << Case.Frequency;
    EXPECT_EQ(Digest(Changes), Case.Dump) << Case.Frequency;
    EXPECT_EQ(Changes.size(), Case.DumpSize) << Case.Frequency;
  }
  EXPECT_TRUE(MessageHistory.empty());
}

// The file writer takes the time column from the counter's integer where the rate is a power of
// ten: every line gives what the general format of the seconds gives, across every magnitude,
// on and around the halves of the sixth digit.
TEST_F(ProbeFileTest, TimeColumnIsTheGeneralFormatOfTheSeconds) {
  std::mt19937_64 Random(28);
  std::vector<int64_t> Offsets = {0};
  for (int64_t Power = 1; Power <= 100000000000; Power *= 10)
    for (int64_t Near : {int64_t(-1), int64_t(0), int64_t(1)}) {
      Offsets.push_back(5 * Power + Near);        // on and around a half below the sixth digit
      Offsets.push_back(1234565 * Power + Near);
      Offsets.push_back(9999995 * Power + Near);  // rounding up into the next power
      Offsets.push_back(int64_t(Random() % uint64_t(Power * 9)) + Power);
    }
  for (int i = 0; i < 20000; ++i) Offsets.push_back(int64_t(Random() >> (2 + Random() % 62)));
  Record(Offsets);
  for (int64_t Frequency : {int64_t(1000000000), int64_t(1000000), int64_t(1000), int64_t(10), int64_t(1)}) {
    PerformanceFrequency = Frequency;
    ASSERT_TRUE(SaveProbeFile(Root + "times.txt"));
    std::istringstream Lines(Read(Root + "times.txt").substr(Head(ProbeRecordCount).size()));
    std::string Line;
    for (int32_t i = 0; i < ProbeRecordCount && std::getline(Lines, Line); ++i)
      ASSERT_EQ(Line.substr(0, Line.find(',')), FormatProbeTime(i, ".")) << i << " " << Frequency;
  }
}

TEST_F(ProbeFileTest, TheHeaderGivesTheStartOfTheCapture) {
  ProbeStartTime = EncodeDate(2011, 1, 17) + (9 * 3600 + 5 * 60 + 3) / 86400.0;
  ASSERT_TRUE(SaveProbeFile(Root + "dated.dat"));
  EXPECT_EQ(Read(Root + "dated.dat"), Head(0, "2011-01-17", "09:05:03"));
  // The last half millisecond of a day rounds into the next one, date and time together; the
  // millisecond before it stays on its own day.
  ProbeStartTime = EncodeDate(2011, 1, 17) + 86399999.7 / 86400000;
  ASSERT_TRUE(SaveProbeFile(Root + "midnight.dat"));
  EXPECT_EQ(Read(Root + "midnight.dat"), Head(0, "2011-01-18", "00:00:00"));
  ProbeStartTime = EncodeDate(2011, 1, 17) + 86399999.0 / 86400000;
  ASSERT_TRUE(SaveProbeFile(Root + "late.dat"));
  EXPECT_EQ(Read(Root + "late.dat"), Head(0, "2011-01-17", "23:59:59"));
}

TEST_F(ProbeFileTest, CountsBeyondTheFileAreBoundedByIt) {
  Record({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  const std::string Saved = RawRecords();
  // Truncated inside the fourth record.
  Put(Root + "cut.dat", Head(10) + Saved.substr(0, 3 * 12 + 5));
  ASSERT_TRUE(LoadProbeFile(Root + "cut.dat"));
  EXPECT_EQ(ProbeRecordCount, 3);
  EXPECT_EQ(RawRecords(), Saved.substr(0, 36));
  EXPECT_EQ(Messages().back(), "The file '" + Root + "cut.dat' holds '3' records, not the '10' its header gives.");
  // A count no memory could hold: no record is made up for it.
  Put(Root + "huge.dat", Head(2147483647) + Saved.substr(0, 24));
  ASSERT_TRUE(LoadProbeFile(Root + "huge.dat"));
  EXPECT_EQ(ProbeRecordCount, 2);
  EXPECT_LT(ProbeRecords.capacity(), 1000u);
  Put(Root + "nodata.dat", Bom + "DataCount=2147483647\r\n");
  ASSERT_TRUE(LoadProbeFile(Root + "nodata.dat"));
  EXPECT_EQ(ProbeRecordCount, 0);
  // Records without a count are not what it promises: refused. With a count but no "[Data]":
  // zero records as far as the file could have held them.
  Put(Root + "nocount.dat", Bom + "[Head]\r\n[Data]\r\n;\r\n" + Saved);
  EXPECT_FALSE(LoadProbeFile(Root + "nocount.dat"));
  EXPECT_EQ(ProbeRecordCount, 0);  // as held
  Put(Root + "nocount.dat", Bom + "[Head]\r\n[Data]\r\n;\r\n");
  ASSERT_TRUE(LoadProbeFile(Root + "nocount.dat"));
  EXPECT_EQ(ProbeRecordCount, 0);
  Put(Root + "zeros.dat", Bom + "DataCount=2\r\n" + std::string(30, ' '));
  ASSERT_TRUE(LoadProbeFile(Root + "zeros.dat"));
  EXPECT_EQ(ProbeRecordCount, 2);
  EXPECT_EQ(ProbeRecords[1].Tim, 0);
}

// Each count line of a damaged header must not size the store anew: 100000 of them in a 2 MB
// file would zero-fill some 100 GB on the way.
TEST_F(ProbeFileTest, ManyCountLinesAreReadInOnePass) {
  std::string Lines;
  for (int i = 0; i < 100000; ++i) Lines += "DataCount=2147483647\r\n";
  Put(Root + "counts.dat", Bom + Lines + "DataCount=3\r\n");
  ASSERT_TRUE(LoadProbeFile(Root + "counts.dat"));
  EXPECT_EQ(ProbeRecordCount, 0);  // no "[Data]", and no room left after the last count
  Put(Root + "counts2.dat", Bom + Lines + "DataCount=2\r\n[Data]\r\n;\r\n" + std::string(24, '\1'));
  ASSERT_TRUE(LoadProbeFile(Root + "counts2.dat"));
  EXPECT_EQ(ProbeRecordCount, 2);
}

TEST_F(ProbeFileTest, ARefusedCountEndsTheCommandAndKeepsTheStore) {
  Record({0, 5});
  const std::string Held = RawRecords();
  Put(Root + "bad.dat", Bom + "DataCount=2\r\nDataCount=lots\r\n[Data]\r\n;\r\n" + std::string(24, '\1'));
  EXPECT_THROW(LoadProbeFile(Root + "bad.dat"), EConvertError);
  EXPECT_EQ(RawRecords(), Held);
  EXPECT_EQ(Messages().back(), "Forcing close of file '" + Root + "bad.dat'.");
  Put(Root + "eq.dat", Bom + "DataCount=1=junk\r\n[Data]\r\n;\r\n" + std::string(12, '\0'));
  ASSERT_TRUE(LoadProbeFile(Root + "eq.dat"));  // the value ends at a further "="
  EXPECT_EQ(ProbeRecordCount, 1);
}

// What follows the header must be the promised records and nothing more: a text export, or a
// recording with bytes appended, is refused, and the recording held stays.
TEST_F(ProbeFileTest, AFileOfAnotherFormIsRefusedAndTheStoreKept) {
  Record({0, 10, 20, 30, 40, 50, 60});
  ASSERT_TRUE(SaveProbeFile(Root + "rec.txt"));
  ASSERT_TRUE(SaveProbeFile(Root + "rec.dat"));
  Put(Root + "longer.dat", Read(Root + "rec.dat") + "x");
  Record({0, 5});
  ChangeCounts[1] = 4;
  const std::string Held = RawRecords();
  for (const char* Name : {"rec.txt", "longer.dat"}) {
    EXPECT_FALSE(LoadProbeFile(Root + Name)) << Name;
    EXPECT_EQ(RawRecords(), Held) << Name;
    EXPECT_EQ(ChangeCounts[1], 4) << Name;
    ASSERT_FALSE(MessageHistory.empty()) << Name;
    EXPECT_NE(Messages().back().find("' cannot be opened: after its header it holds"), std::string::npos)
        << Messages().back();
  }
  ASSERT_TRUE(LoadProbeFile(Root + "rec.dat"));
  EXPECT_EQ(ProbeRecordCount, 7);
  // Other charsets or none: read without a crash; a file without a count and without a "[Data]"
  // line is no recording, and says so.
  Put(Root + "wide.dat", "\xFE\xFF\0[\0D\0a\0t\0a\0]");
  EXPECT_FALSE(LoadProbeFile(Root + "wide.dat"));
  EXPECT_EQ(ProbeRecordCount, 7);
  EXPECT_EQ(Messages().back(), "The file '" + Root + "wide.dat' is no probe recording: it has no 'DataCount' and no '[Data]' line.");
  Put(Root + "empty.dat", "");
  EXPECT_FALSE(LoadProbeFile(Root + "empty.dat"));
}

// A recording larger than the memory left: the child process has little address space, the
// file is sparse. The store stays, and the message says why in words.
TEST_F(ProbeFileTest, ARecordingTooLargeForMemoryIsRefusedAndTheStoreKept) {
  constexpr int32_t Count = 200000000;  // 2.4 GB of records
  Put(Root + "large.dat", Head(Count));
  std::filesystem::resize_file(Root + "large.dat", Head(Count).size() + uint64_t(Count) * sizeof(TStat));
  Record({0, 5});
  const std::string Held = RawRecords();
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    std::ifstream Status("/proc/self/statm");
    long Pages = 0;
    Status >> Pages;
    const rlim_t Limit = rlim_t(Pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
    const rlimit Memory{Limit, Limit};
    setrlimit(RLIMIT_AS, &Memory);
    const bool Loaded = LoadProbeFile(Root + "large.dat");
    const bool Said = Messages().back() == "The recording '" + Root + "large.dat' is too large for memory: its '200000000' "
                                           "records take '2.24 GiB'.";
    if (!Said) fprintf(stderr, "%s\n", Messages().back().c_str());
    _exit(!Loaded && RawRecords() == Held && Said ? 0 : 1);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
}

// Writes beyond the size limit fail as on a full disk, in every form: one question, the save
// fails, and the file keeps what it held.
TEST_F(ProbeFileTest, AFullDiskFailsEveryFormOnceAndKeepsTheFile) {
  RecordAwkwardly(200000);  // 2.4 MB binary, more as text and dump: beyond the limit in each
  for (const char* Name : {"full.dat", "full.txt", "full.vcd"}) {
    Put(Root + Name, "precious");
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit Limit{1000000, 1000000};
      setrlimit(RLIMIT_FSIZE, &Limit);
      const bool Saved = SaveProbeFile(Root + Name);
      size_t Questions = 0;
      for (const TIgnore& Record : MessageHistory) Questions += Record.Buttons.size() > 1 ? 1 : 0;
      _exit(!Saved && Questions == 1 ? 0 : 1);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Name;
    EXPECT_EQ(Read(Root + Name), "precious") << Name;
  }
}

// Opening reads into the memory the store holds when it fits: nothing of the recording before
// stays, not even where the file is cut short.
TEST_F(ProbeFileTest, OpeningOverAnotherRecordingLeavesNothingOfIt) {
  Record({0, 1, 2, 3, 4, 5});
  const std::string Six = RawRecords();
  ASSERT_TRUE(SaveProbeFile(Root + "six.dat"));
  Put(Root + "cut.dat", Read(Root + "six.dat").substr(0, Head(6).size() + 3 * sizeof(TStat) + 5));
  Record({10, 11, 12, 13, 14, 15, 16, 17});
  for (TStat& Held : ProbeRecords) Held.Inp[2] = 7;
  ChangeCounts[1] = 4;
  ASSERT_TRUE(LoadProbeFile(Root + "six.dat"));
  EXPECT_EQ(RawRecords(), Six);
  EXPECT_EQ(ProbeRecords.size(), 6u);
  EXPECT_EQ(ChangeCounts[1], 0);
  Record({10, 11, 12, 13, 14, 15, 16, 17});
  for (TStat& Held : ProbeRecords) Held.Inp[2] = 7;
  ASSERT_TRUE(LoadProbeFile(Root + "cut.dat"));  // bounded by the file: three whole records
  ASSERT_EQ(ProbeRecordCount, 3);
  EXPECT_EQ(RawRecords(), Six.substr(0, 3 * sizeof(TStat)));
}

// Another program cuts the file while it is read: what was read whole is the recording, as of a
// file that was cut before, not records of time zero for the part that went.
TEST_F(ProbeFileTest, AFileCutWhileItIsOpenedKeepsWhatWasReadWhole) {
  std::vector<int64_t> Offsets(3 * ProbeProgressRecords);
  for (size_t i = 0; i < Offsets.size(); ++i) Offsets[i] = 1 + int64_t(i) * 10;
  Record(Offsets);
  const std::string Held = RawRecords();
  ASSERT_TRUE(SaveProbeFile(Root + "cut.dat"));
  const size_t HeadSize = Read(Root + "cut.dat").size() - Held.size();
  constexpr int32_t Kept = ProbeProgressRecords + 4464;
  Record({0, 1, 2});
  ASSERT_TRUE(LoadProbeFile(Root + "cut.dat", [&](double Done) {
    if (Done > 0) std::filesystem::resize_file(Root + "cut.dat", HeadSize + Kept * sizeof(TStat) + 5);
    return true;
  }));
  ASSERT_EQ(ProbeRecordCount, Kept);
  EXPECT_EQ(RawRecords(), Held.substr(0, Kept * sizeof(TStat)));
  EXPECT_EQ(Messages().back(), "The file '" + Root + "cut.dat' holds '" + std::to_string(Kept) + "' records, not the '" +
                                   std::to_string(Offsets.size()) + "' its header gives.");
}

// A damaged recording may hold any counter values: the dump's times still count up from 0.
TEST_F(ProbeFileTest, DumpTimesOfAnyCounterValuesIncrease) {
  PerformanceFrequency = 1000000000;
  ProbeRecords = {{INT64_MIN, {0, 0, 0, 0}}, {INT64_MAX, {1, 0, 0, 0}}, {0, {0, 0, 0, 0}}};
  ProbeRecordCount = 3;
  ASSERT_TRUE(SaveProbeFile(Root + "wide.vcd"));
  std::istringstream In(Read(Root + "wide.vcd"));
  std::vector<std::string> Times;
  for (std::string Line; std::getline(In, Line);)
    if (Line[0] == '#') Times.push_back(Line.substr(1));
  // The dump closes one longest interval after the last change.
  EXPECT_EQ(Times, (std::vector<std::string>{"0", "18446744073709551615", "18446744073709551616",
                                             "36893488147419103231"}));
}

// The unit of a dump is the coarsest in which every change's time is exact: the counter's rate
// and the recording's own resolution decide it.
TEST_F(ProbeFileTest, DumpsUseTheCoarsestUnitThatKeepsEveryTimeExact) {
  struct TCase {
    int64_t Frequency;
    std::vector<int64_t> Offsets;
    const char* Timescale;
    const char* LastStamp;
  };
  const TCase Cases[] = {
      {1000000000, {0, 1000, 3000, 4000}, "1 us", "4"},         // a counter of ns, times of whole us
      {1000000000, {0, 20000000, 50000000}, "10 ms", "5"},
      {1000000000, {0, 1001, 2003}, "1 ns", "2003"},
      {10000000, {0, 3, 7}, "100 ns", "7"},                     // a 10 MHz counter
      {1000, {0, 1, 2500}, "1 ms", "2500"},
      {3579545, {0, 1, 2}, "100 ns", "6"},                      // no unit divides its tick: rounded
      {1000000000, {0}, "1 s", nullptr},                        // no change at all
  };
  for (const TCase& Case : Cases) {
    PerformanceFrequency = Case.Frequency;
    Record(Case.Offsets);
    ASSERT_TRUE(SaveProbeFile(Root + "scale.vcd"));
    const std::string Text = Read(Root + "scale.vcd");
    EXPECT_NE(Text.find(std::string("$timescale ") + Case.Timescale + " $end"), std::string::npos) << Case.Timescale;
    if (Case.LastStamp) {
      EXPECT_NE(Text.find(std::string("#") + Case.LastStamp + "\n"), std::string::npos) << Text;
    }
  }
}

// The changes (seconds, line, level) that sigrok-cli reads from a dump with the given input
// options; sigrok repeats unchanged levels at times of its own, only the changes count.
std::vector<std::tuple<long double, int, int>> SigrokChanges(const std::string& FileName, const std::string& Options) {
  const std::string Command = "sigrok-cli -i '" + FileName + "' -I vcd" + Options + " -O vcd 2>&1";
  FILE* Pipe = popen(Command.c_str(), "r");
  EXPECT_NE(Pipe, nullptr);
  if (!Pipe) return {};
  std::string Output;
  char Chunk[4096];
  while (size_t Got = fread(Chunk, 1, sizeof Chunk, Pipe)) Output.append(Chunk, Got);
  EXPECT_EQ(pclose(Pipe), 0) << Output;

  // Sigrok's dump: "$timescale N unit $end", "$var wire 1 <id> <name> $end", "#t", "0<id>".
  std::istringstream In(Output);
  std::string Word;
  long double UnitSeconds = 0;
  std::map<std::string, int> Lines;
  const std::map<std::string, int> LineIndex = {{"DCD", 0}, {"RI", 1}, {"DSR", 2}, {"CTS", 3}};
  std::vector<std::tuple<long double, int, int>> Changes;
  int Level[4] = {-1, -1, -1, -1};
  long double Now = 0;
  while (In >> Word) {
    if (Word == "$timescale") {
      std::string Number, Unit;
      In >> Number;
      if (Number.find_first_not_of("0123456789") != std::string::npos) {  // "1ns" written as one word
        Unit = Number.substr(Number.find_first_not_of("0123456789"));
        Number = Number.substr(0, Number.size() - Unit.size());
      } else {
        In >> Unit;
      }
      const std::map<std::string, long double> Units = {{"s", 1}, {"ms", 1e-3L}, {"us", 1e-6L}, {"ns", 1e-9L}, {"ps", 1e-12L}};
      EXPECT_TRUE(Units.count(Unit)) << Output;
      UnitSeconds = std::stold(Number) * (Units.count(Unit) ? Units.at(Unit) : 0);
    } else if (Word == "$var") {
      std::string Type, Size, Id, Name;
      In >> Type >> Size >> Id >> Name;
      if (LineIndex.count(Name)) Lines[Id] = LineIndex.at(Name);
    } else if (Word[0] == '#') {
      Now = std::stold(Word.substr(1)) * UnitSeconds;
    } else if ((Word[0] == '0' || Word[0] == '1') && Lines.count(Word.substr(1))) {
      const int Line = Lines[Word.substr(1)], Value = Word[0] - '0';
      if (Level[Line] != Value) Changes.emplace_back(Now, Line, Value);
      Level[Line] = Value;
    }
  }
  EXPECT_EQ(Lines.size(), 4u) << Output;
  std::sort(Changes.begin(), Changes.end());
  return Changes;
}

// What a reader we did not write makes of an exported dump: every transition with its time, also
// when it merges the units into coarser samples ("downsample"), the last change among them.
TEST_F(ProbeFileTest, ValueChangeDumpsReadBackThroughSigrok) {
  PerformanceFrequency = 1000000000;
  ProbeStartTime = EncodeDate(2026, 3, 1);
  ClearProbeRecords();
  const int64_t Start = 777000000123;
  int64_t Time = Start;
  uint8_t Levels[4] = {1, 0, 1, 0};
  for (int i = 0; i < 40; ++i) {
    if (i > 0) {
      Time += 1000 + (i * 7919) % 3000;
      Levels[i % 4] ^= 1;
      if (i % 5 == 0) Levels[(i + 1) % 4] ^= 1;  // two lines change together
    }
    ProbeRecords.push_back({Time, {Levels[0], Levels[1], Levels[2], Levels[3]}});
  }
  ProbeRecordCount = int32_t(ProbeRecords.size());
  ASSERT_TRUE(SaveProbeFile(Root + "probe.vcd"));

  // The recording's own transitions, the levels at time 0 first.
  std::vector<std::tuple<long double, int, int>> Expected;
  for (int Line = 0; Line < 4; ++Line) Expected.emplace_back(0, Line, ProbeRecords[0].Inp[Line]);
  for (size_t i = 1; i < ProbeRecords.size(); ++i)
    for (int Line = 0; Line < 4; ++Line)
      if (ProbeRecords[i].Inp[Line] != ProbeRecords[i - 1].Inp[Line])
        Expected.emplace_back((ProbeRecords[i].Tim - Start) * 1e-9L, Line, ProbeRecords[i].Inp[Line]);
  std::sort(Expected.begin(), Expected.end());
  // Changes lie at least 1 us apart: merged 1000 units to a sample, none of them is lost, and
  // each lies within a sample of its time.
  for (const auto& [Options, Tolerance] : {std::pair<std::string, double>{"", 1e-12}, {":downsample=1000", 1e-6}}) {
    const auto Changes = SigrokChanges(Root + "probe.vcd", Options);
    ASSERT_EQ(Changes.size(), Expected.size()) << Options;
    for (size_t i = 0; i < Expected.size(); ++i) {
      EXPECT_NEAR(double(std::get<0>(Changes[i])), double(std::get<0>(Expected[i])), Tolerance) << Options << " " << i;
      EXPECT_EQ(std::get<1>(Changes[i]), std::get<1>(Expected[i])) << Options << " " << i;
      EXPECT_EQ(std::get<2>(Changes[i]), std::get<2>(Expected[i])) << Options << " " << i;
    }
  }
}
}  // namespace

namespace {
// A long save or open told its progress and cancelled half way: the file and the records held
// stay as they were, in every form, and no copy is left behind.
TEST_F(ProbeFileTest, ACancelledSaveOrOpenChangesNothing) {
  std::vector<int64_t> Offsets(3 * ProbeProgressRecords);
  for (size_t i = 0; i < Offsets.size(); ++i) Offsets[i] = int64_t(i) * 10;
  Record(Offsets);
  for (const char* Name : {"old.dat", "old.txt", "old.vcd"}) {
    Put(Root + Name, "the old content");
    std::vector<double> Told;
    EXPECT_FALSE(SaveProbeFile(Root + Name, [&](double Done) {
      Told.push_back(Done);
      return Done < 0.5;
    })) << Name;
    EXPECT_EQ(Read(Root + Name), "the old content") << Name;
    ASSERT_GE(Told.size(), 2u) << Name;
    EXPECT_LT(Told[0], 0.5) << Name;
    EXPECT_GT(Told.back(), 0.5) << Name;
  }
  if (std::filesystem::exists(AppTempDir)) EXPECT_TRUE(std::filesystem::is_empty(AppTempDir));
  EXPECT_TRUE(Messages().empty());  // a cancel is no failure

  ASSERT_TRUE(SaveProbeFile(Root + "whole.dat", [](double) { return true; }));
  const std::string Held = RawRecords();
  Record({0, 1, 2});
  EXPECT_FALSE(LoadProbeFile(Root + "whole.dat", [](double Done) { return Done < 0.5; }));
  EXPECT_EQ(ProbeRecordCount, 3);
  ASSERT_TRUE(LoadProbeFile(Root + "whole.dat", [](double) { return true; }));
  EXPECT_EQ(RawRecords(), Held);
}
}  // namespace
