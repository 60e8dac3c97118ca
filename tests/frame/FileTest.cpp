/*
 * Exercises TFile against real files under the fixture's Root, which Put fills and Read inspects
 * byte by byte. Each test opens a TFile and drives Readln, Writeln, BlockRead, BlockWrite or Seek.
 * After closing it, the test compares the bytes on disk, the detected Charset or FileSize, and the
 * last entry of Messages(). With Protection on, as it is unless a test turns it off, fmRewrite and
 * fmReadAndWrite work on a copy under AppTempDir and replace the target only at Close. Two tests
 * fork a child so that a crash or a file size limit ends only that child. Failures ask the
 * fixture's presenter, and its answer decides whether TFile retries or gives up.
 */
#include "frame/File.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "FileFixture.h"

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
  // The expected bytes are the UTF-8 mark, the UTF-8 form of the text and a CR LF line end.
  EXPECT_EQ(Read(Root + "utf8.txt"), "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\n");
  {
    TFile File;
    // With fcAnsi no mark is written and each of these characters goes out as one byte; Write,
    // unlike Writeln, adds no line end.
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
  // Size is FileSize() counted after the mark, so it is the total minus the mark's length: the
  // 4-byte BOCU-1 case leaves 1 byte and the 4-byte GB18030 case leaves 0.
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
    // Put rewrites the same file for each case, so every Open sees only that case's bytes.
    Put(Root + "in.txt", Case.Bytes);
    TFile File;
    ASSERT_TRUE(File.Open(Root + "in.txt", fmReadOnly));
    EXPECT_EQ(File.Charset, Case.Charset) << Case.Bytes;
    EXPECT_EQ(File.FileSize(), Case.Size) << Case.Bytes;
    File.Close();
  }
  // Flag bit 8: no mark written, none detected.
  TFile File;
  // An fmRewrite that writes nothing and carries FileFlagNoByteOrderMark must leave a file of zero
  // bytes.
  ASSERT_TRUE(File.Open(Root + "raw.txt", fmRewrite, FileFlagNoByteOrderMark));
  File.Close();
  EXPECT_EQ(Read(Root + "raw.txt"), "");
}

TEST_F(FileTest, LinesEndAtLfAndDropEveryCr) {
  // LF ends a line and CR is dropped wherever it stands: c, CR, d reads as the single line cd, the
  // empty line between two LFs is kept, and the last line is returned without any line end.
  Put(Root + "lines.txt", "\xEF\xBB\xBF" "a\r\nb\nc\rd\n\nlast");
  TFile File;
  ASSERT_TRUE(File.Open(Root + "lines.txt", fmReadOnly));
  std::u16string Line;
  for (const char16_t* Expected : {u"a", u"b", u"cd", u"", u"last"}) {
    ASSERT_TRUE(File.Readln(Line));
    EXPECT_EQ(Line, Expected);
  }
  // Eof holds after the last line even though it had no LF, and a further Readln fails.
  EXPECT_TRUE(File.Eof());
  EXPECT_FALSE(File.Readln(Line));
  File.Close();

  // The same object is reused; opening again after Close detects UTF-16LE from the new file's
  // mark.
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
  // Each line is "line N" plus LF, so 20000 of them make a file far larger than the 100 bytes it
  // is cut to.
  for (int i = 0; i < 20000; ++i) Lines += "line " + std::to_string(i) + "\n";
  Put(Root + "shrinks.txt", Lines);
  TFile File;
  ASSERT_TRUE(File.Open(Root + "shrinks.txt", fmReadOnly));
  std::string Line;
  ASSERT_TRUE(File.Readln(Line));
  std::filesystem::resize_file(Root + "shrinks.txt", 100);  // beyond the first block read
  // Read counts lines. The cap of 100000 stops the loop if Readln kept returning true after the
  // file shrank, and the check after the loop then fails.
  int Read = 1;
  while (File.Readln(Line) && Read < 100000) ++Read;
  EXPECT_LT(Read, 100000);  // the loop ends
  EXPECT_TRUE(File.Eof());
  File.Close();
}

TEST_F(FileTest, LinesBlockAndLinesFollowEachOther) {
  // Byte i is i*7 mod 251. Since 251 is prime and 7 is below it, the first 251 bytes already take
  // every value from 0 to 250, so the block holds CR, LF and zero bytes that BlockRead must pass
  // through unchanged.
  std::string Block(300000, '\0');  // longer than the buffer
  for (size_t i = 0; i < Block.size(); ++i) Block[i] = char(i * 7 % 251);
  {
    TFile File;
    ASSERT_TRUE(File.Open(Root + "mixed.dat", fmRewrite));
    EXPECT_TRUE(File.Writeln("[Data]"));
    EXPECT_TRUE(File.BlockWrite(Block.data(), int64_t(Block.size())));
    EXPECT_TRUE(File.Writeln("after"));
    // Truncate after the last write must leave exactly the written bytes as the whole file.
    EXPECT_TRUE(File.Truncate());
    EXPECT_TRUE(File.Close());
  }
  // Writeln of a std::string gets the same mark and CR LF as the UTF-16 text, while BlockWrite
  // adds nothing between the two lines.
  EXPECT_EQ(Read(Root + "mixed.dat"), "\xEF\xBB\xBF[Data]\r\n" + Block + "after\r\n");
  TFile File;
  ASSERT_TRUE(File.Open(Root + "mixed.dat", fmReadOnly));
  std::string Line;
  ASSERT_TRUE(File.Readln(Line));
  EXPECT_EQ(Line, "[Data]");
  std::string Back(Block.size(), '\0');
  // BlockRead starts right after the CR LF that Readln consumed, so line reading and block reading
  // share one position.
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
  // With Protection off, fmReadAndWrite changes the file in place; the file has no mark, so Seek
  // offsets match positions in Old byte for byte.
  File.Protection = false;
  ASSERT_TRUE(File.Open(Root + "rw.dat", fmReadAndWrite, FileFlagNoByteOrderMark));
  File.Seek(10);
  EXPECT_TRUE(File.WriteNoConversion("NEW"));
  std::string Line;
  // The two writes lie far apart, and a read follows before Close. That read at 5 must see NEW
  // from the first write, and Close must keep every other o byte.
  File.Seek(150000);
  EXPECT_TRUE(File.WriteNoConversion("x\n"));
  File.Seek(5);
  ASSERT_TRUE(File.ReadlnNoConversion(Line));  // the pending bytes are read back
  // From offset 5: five o bytes, NEW at 10 to 12, then o again.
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
    // Protection is on by default, so writes go to a copy under AppTempDir named with a leading
    // tilde, and FlushFileBuffers does not reach the target.
    EXPECT_EQ(File.TempFileName(), AppTempDir + "~data.txt");
    File.Writeln("new");
    File.FlushFileBuffers();
    EXPECT_EQ(Read(Target), "old");
    EXPECT_TRUE(File.Close());
  }
  EXPECT_EQ(Read(Target), "\xEF\xBB\xBFnew\r\n");
  EXPECT_FALSE(std::filesystem::exists(AppTempDir + "~data.txt"));
  {
    TFile File;  // destroyed while open: the write is abandoned
    ASSERT_TRUE(File.Open(Target, fmRewrite));
    File.Writeln("lost");
  }
  EXPECT_EQ(Read(Target), "\xEF\xBB\xBFnew\r\n");
  // The abandoned copy stays in AppTempDir, holding what was written before the destructor ran.
  EXPECT_EQ(Read(AppTempDir + "~data.txt"), "\xEF\xBB\xBFlost\r\n");
  EXPECT_EQ(Messages().back(), "Forcing close of file '" + Target + "'.");
}

// The file layer takes full names as they are: a name that reads like a variable is no variable.
TEST_F(FileTest, FullNamesAreNeverExpanded) {
  // LANG is defined, and a file already exists under the name that expanding %LANG% would give, so
  // any expansion would show up as a change to that file.
  SetPaths({{"LANG", "C.UTF-8"}});
  Put(Root + "report_C.UTF-8.txt", "unrelated");
  // Protection on writes through a temp copy and a final replace, while off writes in place; both
  // must keep the name literal. The second pass rewrites the same file, hence the expected
  // "again".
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
  // Comparing, copying and deleting take the name literally as well.
  EXPECT_TRUE(CopyFileEx(Root + "report_%LANG%.txt", Root + "copy_%LANG%", false));
  EXPECT_TRUE(DeleteFileEx(Root + "copy_%LANG%"));
  EXPECT_EQ(Read(Root + "report_C.UTF-8.txt"), "unrelated");
}

TEST_F(FileTest, ReadAndWriteStartsFromACopyOfTheTarget) {
  const std::string Target = Root + "keep.txt";
  Put(Target, "\xEF\xBB\xBF" "one\r\ntwo\r\n");
  TFile File;
  ASSERT_TRUE(File.Open(Target, fmReadAndWrite));
  // SeekEnd places the new line after the last CR LF. The target keeps its old bytes until Close,
  // because with Protection on the file is worked on as a copy.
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
    // Each step from 0 to 7 reaches CommitStepHook. The child leaves through _exit at the chosen
    // step, which runs no destructors, so nothing later in the replace happens.
    for (int CrashStep = 0; CrashStep <= 7; ++CrashStep) {
      Put(Target, Old);
      const pid_t Child = fork();
      ASSERT_GE(Child, 0);
      if (Child == 0) {
        // A captureless lambda can read a static local without capturing it.
        static int Crash;
        Crash = CrashStep;
        // Every crash step runs once with CommitAlwaysCopies false and once with it true, so both
        // ways of replacing are covered.
        CommitAlwaysCopies = ByCopy;
        CommitStepHook = [](int Step) {
          if (Step == Crash) _exit(0);
        };
        TFile File;
        File.Open(Target, fmRewrite, FileFlagNoByteOrderMark);
        File.WriteNoConversion(New);
        File.Close();
        _exit(0);
      }
      int Status = 0;
      waitpid(Child, &Status, 0);
      const std::string Now = Read(Target);
      // Old is 100000 bytes and New is 300000 bytes, so a partly replaced target shows a different
      // size, which the message prints.
      EXPECT_TRUE(Now == Old || Now == New) << "step " << CrashStep << ", " << Now.size() << " bytes";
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
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // process, so TFile sees the failure.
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
  // Exit status 0 means the child ran to the end and Close returned false; a crash or a successful
  // Close gives another result.
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  EXPECT_EQ(Read(Target), "precious");
}

TEST_F(FileTest, ShortReadsWarnAndCount) {
  Put(Root + "short.dat", "0123456789");
  // ReadCount and ReadBytes are global counters, so the test checks their growth from these
  // starting values.
  const uint32_t Reads = ReadCount;
  const int64_t Bytes = ReadBytes;
  TFile File;
  ASSERT_TRUE(File.Open(Root + "short.dat", fmReadOnly));
  char Buffer[20];
  EXPECT_TRUE(File.BlockRead(Buffer, 4));
  // The second read asks for 20 bytes but only 6 remain, so it fails. After it, two reads and 4 +
  // 6 = 10 bytes are counted, the position is 10, and the message names 6/20.
  EXPECT_FALSE(File.BlockRead(Buffer, 20));
  EXPECT_EQ(File.FilePos(), 10);
  EXPECT_EQ(ReadCount, Reads + 2);
  EXPECT_EQ(ReadBytes, Bytes + 10);
  EXPECT_EQ(Messages().back(), "Reading only 6/20 from " + Root + "short.dat");
  EXPECT_TRUE(File.Close());
  // A second Close fails and reports that the file was already closed.
  EXPECT_FALSE(File.Close());
  EXPECT_EQ(Messages().back(), "Cannot again close file '" + Root + "short.dat'.");
}

TEST_F(FileTest, FailuresAskAndRetryAsAnswered) {
  const std::string Name = Root + "later/file.txt";
  TFile File;
  // The directory later does not exist yet, so Open fails with error 2; the fixture's presenter
  // offers the two buttons and answers "&Ignore".
  EXPECT_FALSE(File.Open(Name, fmReadOnly));  // answered "&Ignore"
  EXPECT_FALSE(File.Opened());
  ASSERT_EQ(MessageHistory.size(), 1u);
  EXPECT_EQ(MessageHistory[0].Buttons, (TStrings{"&Retry", "&Ignore"}));
  EXPECT_EQ(Messages()[0], "Error Code 2 - No such file or directory\n'" + Name + "'");

  int Asked = 0;
  // This answer creates the directory and the file before returning "&Retry", so the retried Open
  // succeeds after exactly one question.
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
  // The time is set one hour back before equal content is written again; an unchanged time shows
  // the file was not rewritten.
  const auto Stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(Name, Stamp);
  ASSERT_TRUE(WriteStringToFile(Name, u"Ω value", false, fcUTF8));
  EXPECT_EQ(std::filesystem::last_write_time(Name), Stamp);
  std::u16string Text;
  ASSERT_TRUE(ReadStringFromFile(Name, Text));
  EXPECT_EQ(Text, u"Ω value");
  // fcUTF16BE is refused with a message, and nothing is written.
  EXPECT_FALSE(WriteStringToFile(Name, u"x", false, fcUTF16BE));
  EXPECT_EQ(Messages().back(), "Unsupported charset.");
}

TEST_F(FileTest, APipeOrAFolderNeverBlocksOrPassesForAFile) {
  // The FIFO has no writer, so an ordinary blocking open for reading would wait for one; Readln
  // then finds no data.
  ASSERT_EQ(mkfifo((Root + "pipe").c_str(), 0600), 0);
  TFile File;
  ASSERT_TRUE(File.Open(Root + "pipe", fmReadOnly));  // returns at once: no writer is awaited
  std::string Line;
  EXPECT_FALSE(File.Readln(Line));
  File.Close();
  // The test expects home under Root to be a directory; opening it fails with error 21 instead of
  // reading it.
  EXPECT_FALSE(File.Open(Root + "home", fmReadOnly));
  EXPECT_EQ(Messages().back(), "Error Code 21 - Is a directory\n'" + Root + "home'");
}

TEST_F(FileTest, LocksExcludeOtherOpenings) {
  Put(Root + "lock.dat", "0123456789");
  TFile First, Second;
  // Protection is off so that both objects open the real file rather than separate temp copies,
  // which lets their locks meet.
  First.Protection = Second.Protection = false;
  ASSERT_TRUE(First.Open(Root + "lock.dat", fmReadAndWrite));
  ASSERT_TRUE(Second.Open(Root + "lock.dat", fmReadAndWrite));
  EXPECT_TRUE(First.Lock(0, 5));
  EXPECT_FALSE(Second.Lock(2, 2));  // asked, answered "&Ignore"
  // The range starting at 5 is granted, so it does not overlap First's range from 0.
  EXPECT_TRUE(Second.Lock(5, 5));
  EXPECT_TRUE(First.UnLock(0, 5));
  // Once First unlocks, the range refused before is granted.
  EXPECT_TRUE(Second.Lock(2, 2));
}
}  // namespace
