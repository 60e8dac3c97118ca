#include "services/Log.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <regex>

#include "FileFixture.h"
#include "services/File.h"
#include "services/ProjectInfo.h"
#include "numeric/OutputFormat.h"

namespace {
const std::string Mark = "\xEF\xBB\xBF";
const std::string Header = ";Local Date Time\tType\tMessage\r\n";
const std::string Stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})";
const std::string Started = Stamp + "\tI\tStarted Version " + std::regex_replace(ProjectInfo(piFileVersion), std::regex(R"(\.)"), R"(\.)") + "\r\n";
const std::string Finished = Stamp + "\tI\tFinished\r\n";

bool Matches(const std::string& Text, const std::string& Pattern) { return std::regex_match(Text, std::regex(Pattern)); }

// Sets a file's last-write time to noon of a local date.
void SetModified(const std::string& Name, int Year, int Month, int Day) {
  std::tm Local{};
  Local.tm_year = Year - 1900;
  Local.tm_mon = Month - 1;
  Local.tm_mday = Day;
  Local.tm_hour = 12;
  Local.tm_isdst = -1;
  const timespec Times[2] = {{0, UTIME_OMIT}, {std::mktime(&Local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Name.c_str(), Times, 0), 0);
}

// Runs Body in a child process and gives its exit code (-1 when it did not end normally). The
// child's stderr goes to StderrFile when one is named.
int InChild(const std::function<int()>& Body, const std::string& StderrFile = "") {
  const pid_t Child = fork();
  if (Child == 0) {
    if (!StderrFile.empty()) {
      const int Err = open(StderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      dup2(Err, 2);
    }
    _exit(Body());
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

class LogTest : public FileFixture {
protected:
  LogTest() { std::filesystem::create_directories(ExtractFilePath(MainLogFileName)); }
  // A log of the given size in bytes, begun as the log writes one.
  void PutLog(const std::string& Name, int64_t Size) {
    std::string Bytes = Mark + Header;
    Bytes += std::string(size_t(Size) - Bytes.size() - 2, 'x') + "\r\n";
    Put(Name, Bytes);
  }
  // The files of the log folder, sorted.
  std::vector<std::string> LogFiles() const {
    std::vector<std::string> Names;
    ReadDir(Names, ExtractFilePath(MainLogFileName), true, false, false, true);
    return Names;
  }
};

TEST_F(LogTest, AFirstRunCreatesTheFolderAndStartsWithMarkHeaderAndStartLine) {
  std::filesystem::remove_all(ExtractFilePath(MainLogFileName));
  {
    const std::unique_ptr<TLog> Log = InitMainLog();
    EXPECT_EQ(MainLog, Log.get());
    EXPECT_EQ(Log->FileName(), UserAppDir + "Log/Lintavo.log");
    EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started));
    MainLogAdd("Measured 4.7 k", mlInformation);
    MainLogAdd("not at this level", mlDebug);
  }
  EXPECT_EQ(MainLog, nullptr);
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Stamp + "\tI\tMeasured 4.7 k\r\n" + Finished));
  {  // the next run adds to the end, without a second mark or header
    const std::unique_ptr<TLog> Log = InitMainLog();
  }
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Stamp + "\tI\tMeasured 4.7 k\r\n" + Finished +
                                                 Started + Finished));
}

// A log that holds only the byte-order mark (a run that could write nothing more) gets the
// header after it, not a second mark.
TEST_F(LogTest, ALogOfOnlyTheMarkGetsItsHeader) {
  Put(MainLogFileName, Mark);
  { TLog Log(MainLogFileName, mlInformation, true); }
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Finished));
}

TEST_F(LogTest, EventLinesHaveTimeLevelLetterAndTheMessageOnOneLine) {
  const double Time = EncodeDate(2011, 1, 17) + (22 * 3600 + 2 * 60 + 4.123) / 86400;
  EXPECT_EQ(FormatLogLine(Time, "Started Version 1.0.47.34", mlInformation),
            "2011-01-17 22:02:04.123\tI\tStarted Version 1.0.47.34\r\n");
  EXPECT_EQ(FormatLogLine(Time, "two\r\nlines in C:\\tmp\\x\tand caf\xC3\xA9", mlWarning),
            "2011-01-17 22:02:04.123\tW\ttwo\\r\\nlines in C:\\\\tmp\\\\x\\tand caf\xC3\xA9\r\n");
  // Valid UTF-8 only: bytes of another encoding (a folder name) become hexadecimal escapes, and
  // the characters that break lines elsewhere are escaped like line breaks.
  EXPECT_EQ(FormatLogLine(Time, "/home/caf\xE9/x\xC2\x85y\xC2\x9B[2J\xE2\x80\xA8z", mlError),
            "2011-01-17 22:02:04.123\tE\t/home/caf\\xE9/x\\205y\\233[2J\\u2028z\r\n");
  const std::pair<TMessageLevel, char> Letters[] = {{mlConfirmation, 'C'}, {mlDebug, 'D'}, {mlInformation, 'I'},
                                                    {mlWarning, 'W'}, {mlError, 'E'}, {mlFatalError, 'F'}, {mlNone, 'N'}};
  for (const auto& [Level, Letter] : Letters) EXPECT_EQ(FormatLogLine(Time, "", Level).substr(24, 1), std::string(1, Letter));
  // The last millisecond of a day stays on it; half a millisecond later is the next day.
  EXPECT_EQ(FormatLogLine(EncodeDate(2011, 1, 17) + 86399999.0 / 86400000, "", mlDebug).substr(0, 23), "2011-01-17 23:59:59.999");
  EXPECT_EQ(FormatLogLine(EncodeDate(2011, 1, 17) + 86399999.6 / 86400000, "", mlDebug).substr(0, 23), "2011-01-18 00:00:00.000");
}

TEST_F(LogTest, LinesBelowTheLevelAreDroppedTheFinishedLineAmongThem) {
  {
    TLog Log(MainLogFileName, mlInformation, true);
    Log.SetLoggingLevel(mlWarning);
    Log.Add("debug", mlDebug);
    Log.Add("information", mlInformation);
    Log.Add("a warning", mlWarning);
    Log.Add("an error", mlError);
  }
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Stamp + "\tW\ta warning\r\n" + Stamp + "\tE\tan error\r\n"));
}

TEST_F(LogTest, CollectedLinesReachTheFileAtFlush) {
  TLog Log(MainLogFileName, mlInformation, false);
  Log.Add("collected", mlInformation);
  EXPECT_EQ(Read(MainLogFileName), Mark + Header);
  EXPECT_TRUE(Log.Flush());
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Stamp + "\tI\tcollected\r\n"));
}

TEST_F(LogTest, TwoRunsWritingOneLogLoseNoLine) {
  // A second start of the program writes into the same file while the first still runs: each
  // line goes to the end the file has then, not where this run last wrote.
  auto First = std::make_unique<TLog>(MainLogFileName, mlInformation, true);
  First->Add("first 1", mlInformation);
  auto Second = std::make_unique<TLog>(MainLogFileName, mlInformation, true);
  First->Add("first 2", mlInformation);
  Second->Add("second 1", mlInformation);
  First.reset();
  Second.reset();
  const auto Line = [](const std::string& Message) { return Stamp + "\tI\t" + Message + "\r\n"; };
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Line("first 1") + Started + Line("first 2") +
                                                 Line("second 1") + Finished + Finished));
}

TEST_F(LogTest, ALogLargerThanFourMebibytesIsRenamedWithTheDateOfItsLastLine) {
  PutLog(MainLogFileName, LogRotationSize);
  const std::string Exact = Read(MainLogFileName);
  { TLog Log(MainLogFileName, mlInformation, true); }
  EXPECT_EQ(LogFiles(), std::vector<std::string>{"Lintavo.log"});
  EXPECT_EQ(Read(MainLogFileName).substr(0, Exact.size()), Exact);  // not rotated: the lines go on after it
  EXPECT_TRUE(Matches(Read(MainLogFileName).substr(Exact.size()), Started + Finished));

  PutLog(MainLogFileName, LogRotationSize + 1);
  SetModified(MainLogFileName, 2020, 3, 4);
  { TLog Log(MainLogFileName, mlInformation, true); }
  const std::string Dated = UserAppDir + "Log/Lintavo_2020-03-04.log";
  EXPECT_EQ(std::filesystem::file_size(Dated), uintmax_t(LogRotationSize + 1));
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Finished));
}

TEST_F(LogTest, ASecondRotationOnTheSameDayIsSkipped) {
  const std::string Dated = UserAppDir + "Log/Lintavo_2020-03-04.log";
  PutLog(MainLogFileName, LogRotationSize + 1);
  SetModified(MainLogFileName, 2020, 3, 4);
  { TLog Log(MainLogFileName, mlInformation, true); }
  const std::string Earlier = Read(Dated);
  PutLog(MainLogFileName, LogRotationSize + 100);
  SetModified(MainLogFileName, 2020, 3, 4);
  { TLog Log(MainLogFileName, mlInformation, true); }
  EXPECT_EQ(Read(Dated), Earlier);  // never replaced
  const std::string Grown = Read(MainLogFileName);
  EXPECT_GT(Grown.size(), size_t(LogRotationSize + 100));
  EXPECT_TRUE(Matches(Grown.substr(LogRotationSize + 100), Started + Finished));
  // The next day it rotates again.
  const std::string Latest = Read(MainLogFileName);
  SetModified(MainLogFileName, 2020, 3, 5);
  { TLog Log(MainLogFileName, mlInformation, true); }
  EXPECT_EQ(Read(UserAppDir + "Log/Lintavo_2020-03-05.log"), Latest);
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header + Started + Finished));
}

TEST_F(LogTest, ANameThatCannotBeOpenedGivesWayToTheNextWithoutAQuestion) {
  for (const char* Taken : {"Lintavo.log", "Lintavo1.log", "Lintavo12.log"})
    std::filesystem::create_directory(UserAppDir + "Log/" + Taken);
  {
    TLog Log(MainLogFileName, mlInformation, true);
    EXPECT_EQ(Log.FileName(), UserAppDir + "Log/Lintavo123.log");
  }
  // The log that is used says why, and nobody was asked.
  EXPECT_TRUE(Matches(Read(UserAppDir + "Log/Lintavo123.log"),
                      Mark + Header + Stamp + "\tW\tThe log " + MainLogFileName + " cannot be written \\(Error Code 21 - .*\\); this run logs to " +
                          UserAppDir + "Log/Lintavo123\\.log\\.\r\n" + Started + Finished));
  EXPECT_EQ(MessageHistory.size(), 0u);

  for (const char* Taken : {"Lintavo123.log", "Lintavo1234.log", "Lintavo12345.log", "Lintavo123456.log",
                            "Lintavo1234567.log", "Lintavo12345678.log"}) {
    std::filesystem::remove(UserAppDir + "Log/" + Taken);
    std::filesystem::create_directory(UserAppDir + "Log/" + Taken);
  }
  {  // nine refusals: one message, the log writes nothing, and the program runs on
    TLog Log(MainLogFileName, mlInformation, false);
    EXPECT_FALSE(Log.Writing());
    Log.Add("lost", mlError);
    EXPECT_FALSE(Log.Flush());
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{"The log '" + MainLogFileName +
                                                 "' cannot be written ('Error Code 21 - Is a directory'); the program runs on without it."});
  EXPECT_EQ(LogFiles(), std::vector<std::string>{});
}

// A log folder that the user cannot write (an unprivileged child in a folder of root, or a
// folder closed to its owner): one message and one line on stderr, never a question.
TEST_F(LogTest, AnUnwritableLogFolderIsToldOnceAndTheProgramRunsOn) {
  std::filesystem::permissions(Root, std::filesystem::perms(0755));
  std::filesystem::permissions(ExtractFilePath(MainLogFileName), std::filesystem::perms(0555));
  const std::string Stderr = Root + "stderr.txt";
  const int Code = InChild(
      [&] {
        if (geteuid() == 0 && setuid(65534) != 0) return 10;
        {
          std::unique_ptr<TLog> Log = InitMainLog();
          if (Log->Writing()) return 11;
          for (int i = 0; i < 20; ++i) MainLogAdd("event " + std::to_string(i), mlWarning);
        }
        if (MessageHistory.size() != 1) return 20 + int(std::min<size_t>(MessageHistory.size(), 99));
        if (MessageHistory[0].Buttons.size() != 1) return 12;  // told, not asked
        return 0;
      },
      Stderr);
  std::filesystem::permissions(ExtractFilePath(MainLogFileName), std::filesystem::perms(0755));
  EXPECT_EQ(Code, 0);
  EXPECT_EQ(Read(Stderr), "Lintavo: The log '" + MainLogFileName +
                             "' cannot be written ('Error Code 13 - Permission denied'); the program runs on without it.\n");
  EXPECT_EQ(LogFiles(), std::vector<std::string>{});
}

// A disk that fills up while the program runs (here a file-size limit, which root obeys too):
// one message, one line on stderr, and the log ends with its last whole line.
TEST_F(LogTest, ALogThatCannotGrowIsToldOnceAndKeepsWholeLines) {
  PutLog(MainLogFileName, 1000);
  const std::string Stderr = Root + "stderr.txt";
  const int Code = InChild(
      [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit Limit{1500, 1500};
        setrlimit(RLIMIT_FSIZE, &Limit);
        {
          TLog Log(MainLogFileName, mlInformation, true);
          for (int i = 0; i < 100; ++i) Log.Add("a line of some length to fill the disk, number " + std::to_string(i), mlInformation);
          if (Log.Writing()) return 11;
        }
        return int(std::min<size_t>(MessageHistory.size(), 99));
      },
      Stderr);
  EXPECT_EQ(Code, 1);  // one message
  EXPECT_EQ(Read(Stderr), "Lintavo: The log '" + MainLogFileName +
                             "' cannot be written ('Error Code 27 - File too large'); the program runs on without it.\n");
  const std::string Text = Read(MainLogFileName);
  EXPECT_LE(Text.size(), 1500u);
  EXPECT_GT(Text.size(), 1100u);
  EXPECT_TRUE(Matches(Text.substr(1000), Started + "(" + Stamp + "\tI\ta line of some length to fill the disk, number \\d+\r\n)+"));
}

// The same on a real full disk: a small file system of its own in a mount namespace of the child,
// where one can be mounted.
TEST_F(LogTest, ALogOnAFullDiskIsToldOnceAndKeepsWholeLines) {
  constexpr int NoMount = 77;
  const int Code = InChild(
      [&] {
        const std::string Dir = ExtractFilePath(MainLogFileName);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", Dir.c_str(), "tmpfs", 0, "size=16k") != 0)
          return NoMount;
        Put(Dir + "filler", std::string(12288, 'f'));  // one page of four is left
        {
          TLog Log(MainLogFileName, mlInformation, true);
          for (int i = 0; i < 100; ++i) Log.Add("a line of some length to fill the disk, number " + std::to_string(i), mlInformation);
          if (Log.Writing()) return 11;
        }
        if (MessageHistory.size() != 1) return 20 + int(std::min<size_t>(MessageHistory.size(), 99));
        const std::string Text = Read(MainLogFileName);
        if (Text.size() < 2000) return 12;
        if (!Matches(Text, Mark + Header + Started + "(" + Stamp + "\tI\ta line of some length to fill the disk, number \\d+\r\n)+"))
          return 13;  // a cut line would end it otherwise
        return 0;
      },
      "/dev/null");
  if (Code == NoMount) GTEST_SKIP() << "no file system can be mounted here (no privilege for a mount namespace)";
  EXPECT_EQ(Code, 0);
}

// Two starts that create a new log at the same moment write its header once.
TEST_F(LogTest, TwoProcessesCreatingALogWriteOneHeader) {
  int Doubled = 0;
  for (int Round = 0; Round < 60; ++Round) {
    std::filesystem::remove(MainLogFileName);
    int Gate[2];
    ASSERT_EQ(pipe(Gate), 0);
    pid_t Children[2];
    for (pid_t& Child : Children) {
      Child = fork();
      if (Child == 0) {
        close(Gate[1]);
        char Byte;
        [[maybe_unused]] const ssize_t Got = read(Gate[0], &Byte, 1);  // both start when the gate opens
        { TLog Log(MainLogFileName, mlInformation, true); }
        _exit(0);
      }
    }
    close(Gate[0]);
    close(Gate[1]);
    for (pid_t Child : Children) waitpid(Child, nullptr, 0);
    const std::string Text = Read(MainLogFileName);
    EXPECT_EQ(Text.find(Mark + Header), 0u) << Round;
    if (Text.find(Header, 1) != Text.rfind(Header) || Text.find(Mark, 1) != std::string::npos) ++Doubled;
    EXPECT_TRUE(Matches(Text, Mark + Header + "(" + Started + "|" + Finished + "){4}")) << Text;
  }
  EXPECT_EQ(Doubled, 0);
}

TEST_F(LogTest, FileWorkIsLoggedAtDebugLevelButNotTheLogsOwnWrites) {
  std::unique_ptr<TLog> Log = InitMainLog();
  Log->SetLoggingLevel(mlDebug);
  ASSERT_TRUE(WriteStringToFile(Root + "data.txt", u"12345", false, fcUTF8));
  ASSERT_TRUE(CopyFileEx(Root + "data.txt", Root + "copy.txt", false));
  ASSERT_TRUE(DeleteFileEx(Root + "copy.txt"));
  std::u16string Text;
  ASSERT_TRUE(ReadStringFromFile(Root + "data.txt", Text));
  Log.reset();
  const std::string Lines = Read(MainLogFileName);
  for (const std::string& Expected : std::vector<std::string>{
           "Opening for Rewrite " + AppTempDir + "~", "Writing ", "Closing " + AppTempDir + "~",
           "Created " + Root + "data.txt by " + AppTempDir + "~",
        "Copy file '" + Root + "data.txt' to '" + Root + "copy.txt'", "Delete file '" + Root + "copy.txt'",
        "Opening for Read Only " + Root + "data.txt", "Reading "})
    EXPECT_NE(Lines.find("\tD\t" + Expected), std::string::npos) << Expected;
  // The log's own writes stay out of it: they would each add a line without end.
  EXPECT_EQ(Lines.find(MainLogFileName), std::string::npos);
}

TEST_F(LogTest, AnOldLayoutLogBesideTheProgramIsConverted) {
  const std::string Old = ExeDir + "Lintavo.log";
  Put(Old, "S\t2010-05-06 07:08:09\r\nF\t2010-05-06 08:00:00\n\nSerial port gone\t2010-05-07 09:00:00\rno tab\r\n");
  const std::unique_ptr<TLog> Log = InitMainLog();
  EXPECT_FALSE(std::filesystem::exists(Old));
  EXPECT_TRUE(Matches(Read(MainLogFileName), Mark + Header +
                                                 "2010-05-06 07:08:09\tI\tStarted\r\n"
                                                 "2010-05-06 08:00:00\tI\tFinished\r\n"
                                                 "2010-05-07 09:00:00\tI\tSerial port gone\r\n"
                                                 "\tI\tno tab\r\n" +
                                                 Started));
}

TEST_F(LogTest, AnOldLogOfTheCurrentLayoutIsMovedAndNeverReplacesALog) {
  const std::string Old = ExeDir + "Lintavo.log";
  const std::string Earlier = Mark + Header + "2010-05-06 07:08:09\tI\tStarted Version 0.9\r\n";
  Put(Old, Earlier);
  InitMainLog().reset();
  EXPECT_FALSE(std::filesystem::exists(Old));
  const std::string Current = Read(MainLogFileName);
  EXPECT_TRUE(Matches(Current, Earlier + Started + Finished));

  // Beside a log of today, an old one is added to its end.
  Put(Old, Earlier);
  InitMainLog().reset();
  EXPECT_FALSE(std::filesystem::exists(Old));
  EXPECT_TRUE(Matches(Read(MainLogFileName), Current + "2010-05-06 07:08:09\tI\tStarted Version 0\\.9\r\n" + Started + Finished));
  Put(Old, "S\t2010-05-06 07:08:09\r\n");
  InitMainLog().reset();
  EXPECT_EQ(Read(MainLogFileName).find(Current), 0u);
  EXPECT_NE(Read(MainLogFileName).find("\r\n2010-05-06 07:08:09\tI\tStarted\r\n"), std::string::npos);
}
}  // namespace
