#include "services/File.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "FileFixture.h"
#include "HookScope.h"

using namespace std::string_literals;

namespace {
using FileTest = FileFixture;

TEST_F(FileTest, ByteOrderMarksAreWrittenAndDetected) {
  {
    TFile File;
    ASSERT_TRUE(File.Open(Root + "utf8.txt", fmRewrite));
    EXPECT_TRUE(File.Writeln(u"Grüße"));
    EXPECT_TRUE(File.Close());
  }
  EXPECT_EQ(Read(Root + "utf8.txt"), "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\n");
  {
    TFile File;
    File.Charset = fcAnsi;
    ASSERT_TRUE(File.Open(Root + "ansi.txt", fmRewrite));
    EXPECT_TRUE(File.Write(u"Grüße"));
    File.Close();
  }
  EXPECT_EQ(Read(Root + "ansi.txt"), "Gr\xFC\xDF" "e");

  struct TCase {
    std::string Bytes;
    TFileCharset Charset;
    int64_t Size;
  };
  const TCase Cases[] = {
      {"plain", fcAnsi, 5},                      // no mark: the default charset
      {"\xEF\xBB\xBFok", fcUTF8, 2},             // the mark is not content
      {"\xEF\xBB\xBF", fcUTF8, 0},               // 3 bytes, compared with a space after them
      {"\xFF\xFE\x00\x00"s, fcUTF16LE, 2},       // the earlier mark wins over UTF-32LE
      {"\xFB\xEE\x28\xFF", fcBOCU1, 1},
      {"\x84\x31\x95\x33", fcGB18030, 0},
      {"\xEF\xBB", fcAnsi, 2},                   // too short for any mark
  };
  for (const TCase& Case : Cases) {
    Put(Root + "in.txt", Case.Bytes);
    TFile File;
    ASSERT_TRUE(File.Open(Root + "in.txt", fmReadOnly));
    EXPECT_EQ(File.Charset, Case.Charset) << Case.Bytes;
    EXPECT_EQ(File.FileSize(), Case.Size) << Case.Bytes;
    File.Close();
  }
  // Flag bit 8: no mark written, none detected.
  TFile File;
  ASSERT_TRUE(File.Open(Root + "raw.txt", fmRewrite, FileFlagNoByteOrderMark));
  File.Close();
  EXPECT_EQ(Read(Root + "raw.txt"), "");
}

TEST_F(FileTest, LinesEndAtLfAndDropEveryCr) {
  Put(Root + "lines.txt", "\xEF\xBB\xBF" "a\r\nb\nc\rd\n\nlast");
  TFile File;
  ASSERT_TRUE(File.Open(Root + "lines.txt", fmReadOnly));
  std::u16string Line;
  for (const char16_t* Expected : {u"a", u"b", u"cd", u"", u"last"}) {
    ASSERT_TRUE(File.Readln(Line));
    EXPECT_EQ(Line, Expected);
  }
  EXPECT_TRUE(File.Eof());
  EXPECT_FALSE(File.Readln(Line));
  File.Close();

  Put(Root + "wide.txt", "\xFF\xFEh\0i\0\r\0\n\0\n\x01x\0"s);  // "hi" CR LF, then U+010A and "x"
  ASSERT_TRUE(File.Open(Root + "wide.txt", fmReadOnly));
  ASSERT_TRUE(File.Readln(Line));
  EXPECT_EQ(Line, u"hi");
  ASSERT_TRUE(File.Readln(Line));
  EXPECT_EQ(Line, u"\u010Ax");  // a 0x0A byte inside a unit ends nothing
  File.Close();
}

TEST_F(FileTest, AFileThatShrinksWhileReadEndsWhereItEnds) {
  std::string Lines;
  for (int i = 0; i < 20000; ++i) Lines += "line " + std::to_string(i) + "\n";
  Put(Root + "shrinks.txt", Lines);
  TFile File;
  ASSERT_TRUE(File.Open(Root + "shrinks.txt", fmReadOnly));
  std::string Line;
  ASSERT_TRUE(File.Readln(Line));
  std::filesystem::resize_file(Root + "shrinks.txt", 100);  // beyond the first block read
  int Read = 1;
  while (File.Readln(Line) && Read < 100000) ++Read;
  EXPECT_LT(Read, 100000);  // the loop ends
  EXPECT_TRUE(File.Eof());
  File.Close();
}

TEST_F(FileTest, LinesBlockAndLinesFollowEachOther) {
  std::string Block(300000, '\0');  // longer than the buffer
  for (size_t i = 0; i < Block.size(); ++i) Block[i] = char(i * 7 % 251);
  {
    TFile File;
    ASSERT_TRUE(File.Open(Root + "mixed.dat", fmRewrite));
    EXPECT_TRUE(File.Writeln("[Data]"));
    EXPECT_TRUE(File.BlockWrite(Block.data(), int64_t(Block.size())));
    EXPECT_TRUE(File.Writeln("after"));
    EXPECT_TRUE(File.Truncate());
    EXPECT_TRUE(File.Close());
  }
  EXPECT_EQ(Read(Root + "mixed.dat"), "\xEF\xBB\xBF[Data]\r\n" + Block + "after\r\n");
  TFile File;
  ASSERT_TRUE(File.Open(Root + "mixed.dat", fmReadOnly));
  std::string Line;
  ASSERT_TRUE(File.Readln(Line));
  EXPECT_EQ(Line, "[Data]");
  std::string Back(Block.size(), '\0');
  EXPECT_TRUE(File.BlockRead(Back.data(), int64_t(Back.size())));
  EXPECT_EQ(Back, Block);
  ASSERT_TRUE(File.Readln(Line));
  EXPECT_EQ(Line, "after");
  EXPECT_FALSE(File.Readln(Line));
  File.Close();
}

TEST_F(FileTest, WritingIntoPartOfABlockKeepsTheRest) {
  const std::string Old(200000, 'o');
  Put(Root + "rw.dat", Old);
  TFile File;
  File.Protection = false;
  ASSERT_TRUE(File.Open(Root + "rw.dat", fmReadAndWrite, FileFlagNoByteOrderMark));
  File.Seek(10);
  EXPECT_TRUE(File.WriteNoConversion("NEW"));
  std::string Line;
  File.Seek(150000);
  EXPECT_TRUE(File.WriteNoConversion("x\n"));
  File.Seek(5);
  ASSERT_TRUE(File.ReadlnNoConversion(Line));  // the pending bytes are read back
  EXPECT_EQ(Line.substr(0, 10), "oooooNEWoo");
  EXPECT_TRUE(File.Close());
  std::string Expected = Old;
  Expected.replace(10, 3, "NEW");
  Expected.replace(150000, 2, "x\n");
  EXPECT_EQ(Read(Root + "rw.dat"), Expected);
}

TEST_F(FileTest, ProtectedWritingReplacesOnlyAtClose) {
  const std::string Target = Root + "data.txt";
  Put(Target, "old");
  {
    TFile File;
    ASSERT_TRUE(File.Open(Target, fmRewrite));
    EXPECT_EQ(ExtractFilePath(File.TempFileName()), AppTempDir);
    File.Writeln("new");
    File.FlushFileBuffers();
    EXPECT_EQ(Read(Target), "old");
    EXPECT_EQ(Read(File.TempFileName()), "\xEF\xBB\xBFnew\r\n");
    EXPECT_TRUE(File.Close());
  }
  EXPECT_EQ(Read(Target), "\xEF\xBB\xBFnew\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(AppTempDir));
  {
    TFile File;  // destroyed while open: the write is abandoned, and so is its copy
    ASSERT_TRUE(File.Open(Target, fmRewrite));
    File.Writeln("lost");
  }
  EXPECT_EQ(Read(Target), "\xEF\xBB\xBFnew\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(AppTempDir));
  EXPECT_EQ(Messages().back(), "Forcing close of file '" + Target + "'.");
}

// The file layer takes full names as they are: a name that reads like a variable is no variable.
TEST_F(FileTest, FullNamesAreNeverExpanded) {
  SetPaths({{"LANG", "C.UTF-8"}});
  Put(Root + "report_C.UTF-8.txt", "unrelated");
  for (const bool Protected : {true, false}) {
    TFile File;
    File.Protection = Protected;
    ASSERT_TRUE(File.Open(Root + "report_%LANG%.txt", fmRewrite, FileFlagNoByteOrderMark));
    File.WriteNoConversion(Protected ? "report" : "again");
    EXPECT_TRUE(File.Close());
  }
  EXPECT_EQ(Read(Root + "report_%LANG%.txt"), "again");
  EXPECT_EQ(Read(Root + "report_C.UTF-8.txt"), "unrelated");
  EXPECT_TRUE(SameFileContents(Root + "report_%LANG%.txt", "again"));
  EXPECT_TRUE(CopyFileEx(Root + "report_%LANG%.txt", Root + "copy_%LANG%", false));
  EXPECT_TRUE(DeleteFileEx(Root + "copy_%LANG%"));
  EXPECT_EQ(Read(Root + "report_C.UTF-8.txt"), "unrelated");
}

TEST_F(FileTest, ReadAndWriteStartsFromACopyOfTheTarget) {
  const std::string Target = Root + "keep.txt";
  Put(Target, "\xEF\xBB\xBF" "one\r\ntwo\r\n");
  TFile File;
  ASSERT_TRUE(File.Open(Target, fmReadAndWrite));
  File.SeekEnd();
  File.Writeln("three");
  EXPECT_EQ(Read(Target), "\xEF\xBB\xBF" "one\r\ntwo\r\n");
  EXPECT_TRUE(File.Close());
  EXPECT_EQ(Read(Target), "\xEF\xBB\xBF" "one\r\ntwo\r\nthree\r\n");
}

// The child process writes the new content and dies at one step of the final replace; whatever
// the step, the target then holds the old or the new content, whole.
TEST_F(FileTest, ACrashDuringTheReplaceLeavesOldOrNewWhole) {
  const std::string Target = Root + "crash.dat";
  const std::string Old(100000, 'o'), New(300000, 'n');
  for (const bool ByCopy : {false, true}) {
    bool SawNew = false, SawOld = false;
    for (int CrashStep = 0; CrashStep <= 7; ++CrashStep) {
      Put(Target, Old);
      const pid_t Child = fork();
      ASSERT_GE(Child, 0);
      if (Child == 0) {
        static int Crash;
        Crash = CrashStep;
        CommitAlwaysCopies = ByCopy;
        SetCommitStepHandler([](int Step) {
          if (Step == Crash) _exit(0);
        });
        TFile File;
        File.Open(Target, fmRewrite, FileFlagNoByteOrderMark);
        File.WriteNoConversion(New);
        File.Close();
        _exit(0);
      }
      int Status = 0;
      waitpid(Child, &Status, 0);
      const std::string Now = Read(Target);
      EXPECT_TRUE(Now == Old || Now == New) << "step " << CrashStep << ", " << Now.size() << " bytes";
      SetPaths();  // the next start removes what the crash left
      for (const std::string& Dir : {AppTempDir, Root})
        for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
          const std::string Name = Entry.path().filename();
          EXPECT_TRUE(Name[0] != '~' && Name[0] != '.') << Name << " left after step " << CrashStep;
        }
      SawOld = SawOld || Now == Old;
      SawNew = SawNew || Now == New;
    }
    EXPECT_TRUE(SawOld && SawNew) << ByCopy;  // the steps span the replace
  }
}

TEST_F(FileTest, AFailedWriteLeavesTheTargetAsItWas) {
  const std::string Target = Root + "full.dat";
  Put(Target, "precious");
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit Limit{1000, 1000};  // writes beyond 1000 bytes fail, as on a full disk
    setrlimit(RLIMIT_FSIZE, &Limit);
    TFile File;
    File.Open(Target, fmRewrite);
    const std::string Big(5000, 'x');
    File.WriteNoConversion(Big);
    _exit(File.Close() ? 1 : 0);  // the copy is incomplete: Close must fail
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  EXPECT_EQ(Read(Target), "precious");
}

TEST_F(FileTest, ShortReadsWarnAndCount) {
  Put(Root + "short.dat", "0123456789");
  const uint32_t Reads = ReadCount;
  const int64_t Bytes = ReadBytes;
  TFile File;
  ASSERT_TRUE(File.Open(Root + "short.dat", fmReadOnly));
  char Buffer[20];
  EXPECT_TRUE(File.BlockRead(Buffer, 4));
  EXPECT_FALSE(File.BlockRead(Buffer, 20));
  EXPECT_EQ(File.FilePos(), 10);
  EXPECT_EQ(ReadCount, Reads + 2);
  EXPECT_EQ(ReadBytes, Bytes + 10);
  EXPECT_EQ(Messages().back(), "Reading only 6/20 from " + Root + "short.dat");
  EXPECT_TRUE(File.Close());
  EXPECT_FALSE(File.Close());
  EXPECT_EQ(Messages().back(), "Cannot again close file '" + Root + "short.dat'.");
}

TEST_F(FileTest, FailuresAskAndRetryAsAnswered) {
  const std::string Name = Root + "later/file.txt";
  TFile File;
  EXPECT_FALSE(File.Open(Name, fmReadOnly));  // answered "&Ignore"
  EXPECT_FALSE(File.Opened());
  ASSERT_EQ(MessageHistory.size(), 1u);
  EXPECT_EQ(MessageHistory[0].Buttons, (TStrings{"&Retry", "&Ignore"}));
  EXPECT_EQ(Messages()[0], "Error Code 2 - No such file or directory\n'" + Name + "'");

  int Asked = 0;
  Presenter.Answer = [&](const TIgnore&) {
    ++Asked;
    std::filesystem::create_directories(Root + "later");
    Put(Name, "here");
    return "&Retry";
  };
  ASSERT_TRUE(File.Open(Name, fmReadOnly));
  EXPECT_EQ(Asked, 1);
  std::string Line;
  EXPECT_TRUE(File.Readln(Line));
  EXPECT_EQ(Line, "here");
  File.Close();
}

TEST_F(FileTest, WriteStringToFileLeavesEqualContentAlone) {
  const std::string Name = Root + "same.txt";
  ASSERT_TRUE(WriteStringToFile(Name, u"Ω value", false, fcUTF8));
  EXPECT_EQ(Read(Name), "\xEF\xBB\xBF\xCE\xA9 value");
  const auto Stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(Name, Stamp);
  ASSERT_TRUE(WriteStringToFile(Name, u"Ω value", false, fcUTF8));
  EXPECT_EQ(std::filesystem::last_write_time(Name), Stamp);
  std::u16string Text;
  ASSERT_TRUE(ReadStringFromFile(Name, Text));
  EXPECT_EQ(Text, u"Ω value");
  EXPECT_FALSE(WriteStringToFile(Name, u"x", false, fcUTF16BE));
  EXPECT_EQ(Messages().back(), "Unsupported charset.");
}

TEST_F(FileTest, APipeOrAFolderNeverBlocksOrPassesForAFile) {
  ASSERT_EQ(mkfifo((Root + "pipe").c_str(), 0600), 0);
  TFile File;
  ASSERT_TRUE(File.Open(Root + "pipe", fmReadOnly));  // returns at once: no writer is awaited
  std::string Line;
  EXPECT_FALSE(File.Readln(Line));
  File.Close();
  EXPECT_FALSE(File.Open(Root + "home", fmReadOnly));
  EXPECT_EQ(Messages().back(), "Error Code 21 - Is a directory\n'" + Root + "home'");
}

TEST_F(FileTest, LocksExcludeOtherOpenings) {
  Put(Root + "lock.dat", "0123456789");
  TFile First, Second;
  First.Protection = Second.Protection = false;
  ASSERT_TRUE(First.Open(Root + "lock.dat", fmReadAndWrite));
  ASSERT_TRUE(Second.Open(Root + "lock.dat", fmReadAndWrite));
  EXPECT_TRUE(First.Lock(0, 5));
  EXPECT_FALSE(Second.Lock(2, 2));  // asked, answered "&Ignore"
  EXPECT_TRUE(Second.Lock(5, 5));
  EXPECT_TRUE(First.UnLock(0, 5));
  EXPECT_TRUE(Second.Lock(2, 2));
}
}  // namespace

// ---- Failing writes, with real failures that work as root too

namespace {
// Runs Body in a child process and gives its exit code; a child that died gives -1.
int InChild(const std::function<int()>& Body) {
  const pid_t Child = fork();
  if (Child == 0) {
    try {
      _exit(Body());
    } catch (const std::exception& Error) {  // never back into the test program's own run
      fprintf(stderr, "child: %s\n", Error.what());
      _exit(98);
    }
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// The questions with "&Retry" and "&Ignore" asked so far.
size_t Questions() {
  return size_t(std::count_if(MessageHistory.begin(), MessageHistory.end(),
                              [](const TIgnore& Record) { return Record.Buttons.size() > 1; }));
}

// The copies left in a folder: names that begin with "~", or hidden ones of the program.
std::vector<std::string> Copies(const std::string& Dir) {
  std::vector<std::string> Found;
  for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
    const std::string Name = Entry.path().filename();
    if (Name[0] == '~' || Name[0] == '.') Found.push_back(Name);
  }
  return Found;
}

// What a save of Lines lines gives, written line by line as the text exports are.
bool SaveLines(const std::string& Target, int Lines) {
  TFile File;
  if (!File.Open(Target, fmRewrite)) return false;
  const std::string Line(98, 'x');
  for (int i = 0; i < Lines; ++i) File.Writeln(Line);
  File.Truncate();
  return File.Close();
}

// The child's verdict: 0 when every check held; else what failed goes to stderr.
int Verdict(std::initializer_list<std::pair<bool, const char*>> Checks) {
  int Failed = 0;
  for (const auto& [Held, What] : Checks)
    if (!Held) {
      fprintf(stderr, "failed: %s\n", What);
      ++Failed;
    }
  if (Failed)
    for (const TIgnore& Record : MessageHistory)
      fprintf(stderr, "  message: %s\n", ReplaceParams(Record.Text, Record.Param).c_str());
  return Failed;
}

// In a child: a 256 KiB tmpfs at Folder, in the child's own mount namespace, so that it goes
// with the child. False where no mount is allowed.
bool MountSmallFileSystem(const std::string& Folder) {
  return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=256k") == 0;
}
}  // namespace

// Writes beyond the size limit fail as on a full disk: one question for the whole export, one
// word at the end that the file was not written, and the incomplete copy is gone.
TEST_F(FileTest, AFullDiskAsksOnceAndLeavesNoCopy) {
  const std::string Target = Root + "export.txt";
  Put(Target, "precious");
  EXPECT_EQ(InChild([&] {
              signal(SIGXFSZ, SIG_IGN);
              const rlimit Limit{100000, 100000};
              setrlimit(RLIMIT_FSIZE, &Limit);
              const bool Saved = SaveLines(Target, 20000);  // 2 MB: 16 buffers
              return Verdict({{!Saved, "the save failed"},
                              {Questions() == 1, "one question"},
                              {Messages().back() == "The file '" + Target + "' was not written, since writing it failed; it keeps its earlier content.",
                               "the last word"},
                              {Copies(AppTempDir).empty(), "no copy left"}});
            }),
            0);
  EXPECT_EQ(Read(Target), "precious");
}

// A real full file system: a small tmpfs holds the temporary folder. A failed save gives its
// space back, so that the next save (the options file at the end) succeeds.
TEST_F(FileTest, AFullFileSystemIsFreedAfterAFailedSave) {
  const std::string Small = Root + "small";
  std::filesystem::create_directory(Small);
  const int Result = InChild([&] {
    if (!MountSmallFileSystem(Small)) return 77;
    SetPaths({{"TMPDIR", Small}});
    const bool Saved = SaveLines(Root + "big.txt", 10000);  // 1 MB
    const size_t Asked = Questions();
    const bool Later = WriteStringToFile(Root + "Lintavo.ini", u"[Options]\r\n", false, fcUTF8);
    return Verdict({{!Saved, "the big save failed"},
                    {Asked == 1, "one question"},
                    {Copies(AppTempDir).empty(), "no copy left"},
                    {Later, "the next save succeeded"}});
  });
  if (Result == 77) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs CAP_SYS_ADMIN)";
  EXPECT_EQ(Result, 0);
  EXPECT_FALSE(std::filesystem::exists(Root + "big.txt"));
  EXPECT_EQ(Read(Root + "Lintavo.ini"), "\xEF\xBB\xBF[Options]\r\n");
}

// The copy fills the temporary folder's file system to the brim; the target lies on another
// one that has room. The save needs nothing more in the full one and succeeds.
TEST_F(FileTest, AFullTemporaryFolderStillLetsAFinishedCopyAcross) {
  const std::string Small = Root + "small";
  std::filesystem::create_directory(Small);
  const int Result = InChild([&] {
    if (!MountSmallFileSystem(Small)) return 77;
    SetPaths({{"TMPDIR", Small}});
    static std::string Filler;
    Filler = Small + "/filler";
    const THookScope FillDisk(SetCommitStepHandler, [](int Step) {  // fills what the finished copy left free
      if (Step != 2) return;
      std::ofstream Out(Filler, std::ios::binary);
      const std::string Block(4096, 'f');
      while (Out.write(Block.data(), Block.size()) && Out.flush()) {}
    });
    const bool Saved = SaveLines(Root + "moved.txt", 1000);  // 100 kB
    return Verdict({{Saved, "the save succeeded"}, {Questions() == 0, "no question"}});
  });
  if (Result == 77) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs CAP_SYS_ADMIN)";
  EXPECT_EQ(Result, 0);
  EXPECT_TRUE(std::filesystem::exists(Root + "moved.txt"));
  EXPECT_EQ(Copies(Root), std::vector<std::string>{});
}

// An unprivileged child (root drops to nobody) saves into a folder it cannot write: one
// question, the old file stays, and no copy is kept.
TEST_F(FileTest, AFolderThatCannotBeWrittenAsksOnceAndKeepsNoCopy) {
  const std::string Locked = Root + "locked/", Target = Locked + "kept.txt";
  std::filesystem::create_directory(Locked);
  Put(Target, "old");
  const std::string Temp = Root + "open/";
  std::filesystem::create_directory(Temp);
  chmod(Temp.c_str(), 0777);
  chmod(Root.c_str(), 0755);
  EXPECT_EQ(InChild([&] {
              if (geteuid() == 0 ? setgid(65534) != 0 || setuid(65534) != 0 : chmod(Locked.c_str(), 0555) != 0) return 99;
              SetPaths({{"TMPDIR", Temp}});
              const bool Saved = SaveLines(Target, 3);
              return Verdict({{!Saved, "the save failed"},
                              {Questions() == 1, "one question"},
                              {Copies(AppTempDir).empty(), "no copy left"}});
            }),
            0);
  chmod(Locked.c_str(), 0755);
  EXPECT_EQ(Read(Target), "old");
  EXPECT_EQ(Copies(Locked), std::vector<std::string>{});
}

// Two processes save the same file at the same moment, as two program files on one options
// file do at their end: each has copies of its own, and no save disturbs the other.
TEST_F(FileTest, TwoProcessesSavingAtOnceHaveCopiesOfTheirOwn) {
  const std::string Target = Root + "shared.ini";
  const auto Saver = [&](char Fill) {
    return [&, Fill] {
      for (int i = 0; i < 300; ++i) {
        TFile File;
        if (!File.Open(Target, fmRewrite, FileFlagNoByteOrderMark)) return 1;
        File.WriteNoConversion(std::string(20000, Fill));
        if (!File.Close()) return 2;
      }
      return Questions() == 0 ? 0 : 3;
    };
  };
  const pid_t First = fork();
  if (First == 0) _exit(Saver('a')());
  const int Second = InChild(Saver('b'));
  int Status = 0;
  waitpid(First, &Status, 0);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
  EXPECT_EQ(Second, 0);
  const std::string Now = Read(Target);
  EXPECT_TRUE(Now == std::string(20000, 'a') || Now == std::string(20000, 'b'));
  EXPECT_EQ(Copies(AppTempDir), std::vector<std::string>{});
}

// Any valid name can be saved: the copies' names stay short.
TEST_F(FileTest, TheLongestNamesCanBeSaved) {
  const std::string Target = Root + std::string(251, 'n') + ".dat";  // 255 bytes, the most a name may have
  for (const bool ByCopy : {false, true}) {
    CommitAlwaysCopies = ByCopy;
    TFile File;
    ASSERT_TRUE(File.Open(Target, fmRewrite, FileFlagNoByteOrderMark));
    File.WriteNoConversion(ByCopy ? "copied" : "renamed");
    EXPECT_TRUE(File.Close());
    CommitAlwaysCopies = false;
    EXPECT_EQ(Read(Target), ByCopy ? "copied" : "renamed");
    EXPECT_EQ(Copies(AppTempDir), std::vector<std::string>{});
    EXPECT_EQ(Copies(Root), std::vector<std::string>{});
  }
  EXPECT_TRUE(MessageHistory.empty());
}

// A replaced file keeps its owner and group; a new one in a set-group-id folder gets the
// folder's group, as a file created there does.
TEST_F(FileTest, ASaveKeepsTheGroupOfTheFileAndOfASharedFolder) {
  gid_t Other = 65534;
  if (geteuid() != 0) {
    gid_t Groups[64];
    const int Count = getgroups(64, Groups);
    Other = 0;
    for (int i = 0; i < Count; ++i)
      if (Groups[i] != getegid()) Other = Groups[i];
    if (Other == 0) GTEST_SKIP() << "this user has no second group to give a file";
  }
  const std::string Shared = Root + "shared/";
  std::filesystem::create_directory(Shared);
  ASSERT_EQ(chown(Shared.c_str(), uid_t(-1), Other), 0);
  ASSERT_EQ(chmod(Shared.c_str(), 02775), 0);
  Put(Root + "kept.txt", "old");
  ASSERT_EQ(chown((Root + "kept.txt").c_str(), uid_t(-1), Other), 0);
  for (const bool ByCopy : {false, true}) {
    CommitAlwaysCopies = ByCopy;
    for (const std::string& Target : {Shared + "new" + std::to_string(ByCopy) + ".txt", Root + "kept.txt"}) {
      TFile File;
      ASSERT_TRUE(File.Open(Target, fmRewrite));
      File.Writeln("new");
      EXPECT_TRUE(File.Close());
      struct stat Info;
      ASSERT_EQ(stat(Target.c_str(), &Info), 0);
      EXPECT_EQ(Info.st_gid, Other) << Target << (ByCopy ? " by copy" : " by rename");
    }
    CommitAlwaysCopies = false;
  }
}

// The sibling of a copy across file systems lies in the target's folder, where others may
// write: its mode and owner are set through its own handle, so that a link put at its name
// gives no other file the target's mode.
TEST_F(FileTest, TheSiblingsModeReachesNoOtherFile) {
  const std::string Target = Root + "shared.txt", Other = Root + "other.txt";
  Put(Target, "old");
  ASSERT_EQ(chmod(Target.c_str(), 0666), 0);
  Put(Other, "private");
  ASSERT_EQ(chmod(Other.c_str(), 0600), 0);
  static std::string Folder, Victim;
  Folder = Root;
  Victim = Other;
  CommitAlwaysCopies = true;
  {
    const THookScope SwapInALink(SetCommitStepHandler, [](int Step) {
      if (Step != 4) return;
      for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        if (Entry.path().filename().string().rfind(".Lintavo~", 0) == 0) {
          std::filesystem::remove(Entry.path());
          std::filesystem::create_symlink(Victim, Entry.path());
        }
    });
    TFile File;
    const bool Opened = File.Open(Target, fmRewrite);
    if (Opened) {
      File.Writeln("new");
      File.Close();
    }
    CommitAlwaysCopies = false;
    ASSERT_TRUE(Opened);
  }
  struct stat Info;
  ASSERT_EQ(stat(Other.c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0600u);
  EXPECT_EQ(Read(Other), "private");
}

// The debug trace says what happened to which file, in the order it happened.
TEST_F(FileTest, TheTraceTellsWhatHappenedToWhichFile) {
  const std::string Target = Root + "traced.txt";
  Put(Target, "old");
  TFile File;
  ASSERT_TRUE(File.Open(Target, fmRewrite));
  File.Writeln("new");
  const std::string Copy = File.TempFileName();
  EXPECT_TRUE(File.Close());
  std::vector<std::string> Lines;
  for (const auto& [Line, Level] : Log.Lines) Lines.push_back(Line);
  EXPECT_EQ(Lines, (std::vector<std::string>{"Opening for Rewrite " + Copy + " for " + Target,
                                             "Writing 3 bytes to " + Copy, "Writing 5 bytes to " + Copy,
                                             "Closing " + Copy, "Replaced " + Target + " by " + Copy}));
}

// A start removes only what no running process needs: the copy of a save in progress in another
// process stays, an older run's goes.
TEST_F(FileTest, AStartLeavesTheCopiesOfRunningSavesAlone) {
  int Ready[2], Go[2];
  ASSERT_EQ(pipe(Ready), 0);
  ASSERT_EQ(pipe(Go), 0);
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    TFile File;
    File.Open(Root + "slow.txt", fmRewrite, FileFlagNoByteOrderMark);
    File.WriteNoConversion("slow");
    File.FlushFileBuffers();
    char Signal = 'r';
    if (write(Ready[1], &Signal, 1) != 1 || read(Go[0], &Signal, 1) != 1) _exit(2);
    _exit(File.Close() ? 0 : 1);
  }
  char Signal = 0;
  ASSERT_EQ(read(Ready[0], &Signal, 1), 1);
  Put(AppTempDir + "~Lintavo.ini", "left by an older run");
  SetPaths();
  EXPECT_EQ(Copies(AppTempDir).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(AppTempDir + "~Lintavo.ini"));
  ASSERT_EQ(write(Go[1], &Signal, 1), 1);
  int Status = 0;
  waitpid(Child, &Status, 0);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  EXPECT_EQ(Read(Root + "slow.txt"), "slow");
  for (int Handle : {Ready[0], Ready[1], Go[0], Go[1]}) close(Handle);
}
