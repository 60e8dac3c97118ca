// The watch list: outside changes are offered once, re-entry runs the check once more, and the
// options file's own periodic saves are not taken for outside changes.

#include "options/WatchList.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "HookScope.h"
#include "services/FileFixture.h"
#include "options/DIniFile.h"

namespace {

class WatchListTest : public FileFixture {
protected:
  ~WatchListTest() override {
    while (!WatchedFiles().empty()) UnwatchFile(WatchedFiles().front().FileName);
  }
  // Each question's text is recorded, then OnQuestion runs while the question counts as shown, and
  // the answer is taken from Answers in turn by question count. With Answers = {raYes, raNo}, the
  // third question takes index (3 - 1) % 2 = 0, so raYes. With Answers empty, every question gets
  // raNo.
  THookScope<TReloadQuestion> Asking{SetReloadQuestion, [this](const std::string& Text) {
                                       Questions.push_back(Text);
                                       if (OnQuestion) OnQuestion();
                                       return Answers.empty() ? raNo : Answers[(Questions.size() - 1) % Answers.size()];
                                     }};
  // Any write time prints as TIME, so the expected question text does not depend on the file's
  // time.
  THookScope<TWriteTimeFormat> Times{SetWriteTimeFormat, [](int64_t) { return std::string("TIME"); }};
  // Starts with no reload error report set; the error test sets its own with the same setter.
  THookScope<TReloadErrorReport> ReloadErrors{SetReloadErrorReport, nullptr};
  std::string File(const char* Name) const { return Root + "home/" + Name; }
  // Gives the file a new last-write time, as another program writing it would.
  static void Touch(const std::string& Name, long Seconds) {
    // UTIME_OMIT in the first entry leaves the access time alone; only the last-write time is set,
    // to Seconds with no nanoseconds.
    struct timespec Times[2] = {{0, UTIME_OMIT}, {Seconds, 0}};
    utimensat(AT_FDCWD, Name.c_str(), Times, 0);
  }
  // Every reload through this handler adds the changed name to Reloaded, which the tests count.
  void WatchCounting(const std::string& Name) {
    WatchFile(Name, [this](const std::string& Changed) { Reloaded.push_back(Changed); });
  }

  // An options file read with n=1 into Value and m=1 into Other; the program then sets Value to
  // 2, while another program writes m=7 into the file.
  void EditedOutside(const std::string& Name) {
    // The first Touch gives the time the read takes as known. Value is changed only after the
    // read, so it is this run's own change. The later write and Touch to 2000 are what a check
    // must see as an outside change, of m only.
    Put(Name, "[A]\r\nn=1\r\nm=1\r\n");
    Touch(Name, 1000);
    Ini = std::make_unique<TDIniFile>(Name);
    Ini->RegisterRW({&Value, [this](bool Save) {
                       Ini->RWNum("A", "n", Value, Save);
                       Ini->RWNum("A", "m", Other, Save);
                     }});
    Value = 2;
    Put(Name, "[A]\r\nn=1\r\nm=7\r\n");
    Touch(Name, 2000);
  }
  // The text a save writes: the same leading bytes and empty line before the section, then n and m
  // of section A, every line ended by CR LF.
  static std::string Both(const char* N, const char* M) {
    return std::string("\xEF\xBB\xBF\r\n[A]\r\nn=") + N + "\r\nm=" + M + "\r\n";
  }

  // Held by pointer so that EditedOutside can build it after preparing the file; the registered
  // handler reaches it through this.
  std::unique_ptr<TDIniFile> Ini;
  int32_t Value = 0, Other = 0;
  std::vector<std::string> Questions, Reloaded;
  std::vector<TReloadAnswer> Answers;
  std::function<void()> OnQuestion;
};

// Put gives the file a time before watching, so the first check asks nothing. After Touch, the
// first check asks and reloads on Yes. The second check asks nothing, which shows the new time was
// taken as known.
TEST_F(WatchListTest, OutsideChangeIsAskedOnceAndReloadedOnYes) {
  Put(File("a.ini"), "x");
  WatchCounting(File("a.ini"));
  CheckWatchedFiles();
  EXPECT_TRUE(Questions.empty());
  Touch(File("a.ini"), 1000);
  Answers = {raYes};
  CheckWatchedFiles();
  CheckWatchedFiles();
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0], File("a.ini") + "\nhas been modified TIME outside of the application\nReload it?");
  EXPECT_EQ(Reloaded, std::vector<std::string>{File("a.ini")});
}

// YesToAll, answering the first of three changed files, reloads all three without more questions,
// and the missing file brings no question. The next check starts anew: it asks once more, and
// NoToAll skips every reload, so Reloaded stays at 3.
TEST_F(WatchListTest, AnswersToAllApplyToTheRestOfOneCheck) {
  for (const char* Name : {"a", "b", "c"}) {
    Put(File(Name), "x");
    WatchCounting(File(Name));
    Touch(File(Name), 1000);
  }
  WatchCounting(File("missing"));
  Answers = {raYesToAll};
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Reloaded.size(), 3u);
  for (const char* Name : {"a", "b", "c"}) Touch(File(Name), 2000);
  Answers = {raNoToAll};
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 2u);
  EXPECT_EQ(Reloaded.size(), 3u);
}

// The file does not exist when watched, so it has no time yet. When it appears, the first check
// only records its time instead of asking.
TEST_F(WatchListTest, FileWithoutATimeIsTakenAsItIsFirst) {
  WatchCounting(File("late"));
  Put(File("late"), "x");
  CheckWatchedFiles();
  EXPECT_TRUE(Questions.empty());
  EXPECT_NE(WatchedFiles()[0].LastWriteTime, 0);
}

// The two nested checks during the first question do not ask. Together they leave exactly one more
// check for afterwards, which finds the second Touch and asks. Activations keeps the second
// question from nesting again.
TEST_F(WatchListTest, ActivationDuringTheQuestionRunsTheCheckOnceMore) {
  Put(File("a"), "x");
  WatchCounting(File("a"));
  Touch(File("a"), 1000);
  int Activations = 0;
  OnQuestion = [&] {
    if (Activations++ == 0) {
      Touch(File("a"), 2000);  // changed again while the question is shown
      CheckWatchedFiles();
      CheckWatchedFiles();
    }
  };
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 2u) << "one more check afterwards, not one per activation";
}

// The handler for a throws. Its message goes to the report, and the check still reloads b, the
// next changed file.
TEST_F(WatchListTest, ErrorOfAReloadIsReportedAndTheCheckGoesOn) {
  std::vector<std::string> Errors;
  SetReloadErrorReport([&](const std::string& Message) { Errors.push_back(Message); });
  Put(File("a"), "x");
  Put(File("b"), "x");
  WatchFile(File("a"), [](const std::string&) { throw std::runtime_error("broken"); });
  WatchCounting(File("b"));
  Touch(File("a"), 1000);
  Touch(File("b"), 1000);
  Answers = {raYes};
  CheckWatchedFiles();
  EXPECT_EQ(Errors, std::vector<std::string>{"broken"});
  EXPECT_EQ(Reloaded.size(), 1u);
}

// Building the options file adds it to the watch list. Its own save changes the write time, and
// that new time must be taken as known, so the following check asks nothing. Touch to 1000 first
// makes sure the save's time differs from the file's.
TEST_F(WatchListTest, PeriodicSaveIsNotTakenForAnOutsideChange) {
  const std::string Name = File("Lintavo.ini");
  Put(Name, "[A]\r\nn=0\r\n");
  Touch(Name, 1000);  // so that the program's own write surely gets a new time
  TDIniFile Ini(Name);
  EXPECT_EQ(Ini.SaveInterval(), 60000u);
  ASSERT_EQ(WatchedFiles().size(), 1u);
  int Stored = 0;
  // An RWList entry is a key and a handler taking Save. This one writes n only when saving, as 1
  // on the first save.
  Ini.RWList.push_back({nullptr, [&](bool Save) {
    if (Save) Ini.WriteNum("A", "n", int32_t(++Stored));
  }});
  Ini.PeriodicSave();
  EXPECT_EQ(Read(Name), "\xEF\xBB\xBF\r\n[A]\r\nn=1\r\n");
  CheckWatchedFiles();
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(WatchedFiles().size(), 1u);

  // A real outside write with a later time: Yes must run every handler with Save false, and the
  // second handler reads the new n.
  Put(Name, "[A]\r\nn=7\r\n");
  Touch(Name, 3000);
  Answers = {raYes};
  int Loaded = 0;
  Ini.RWList.push_back({nullptr, [&](bool Save) {
    if (!Save) Loaded = Ini.ReadNum("A", "n", int32_t(0));
  }});
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Loaded, 7) << "reloading lets every handler read the changed file";
}

// Another program's change that the user has not answered about is kept by every save, which
// writes only this run's own changes into it, and the question still comes.
TEST_F(WatchListTest, PeriodicSaveKeepsAnOutsideChangeForTheQuestion) {
  const std::string Name = File("Lintavo.ini");
  // The save before the answer writes n, this run's change, but keeps m=7 from the other program.
  // Yes then loads m=7 into Other, and Value keeps 2, since the file already holds it.
  EditedOutside(Name);
  Ini->PeriodicSave();
  EXPECT_EQ(Read(Name), Both("2", "7"));
  Answers = {raYes};
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Value, 2);
  EXPECT_EQ(Other, 7) << "Yes reloads what the other program wrote";
  Value = 8;
  Ini->PeriodicSave();
  EXPECT_EQ(Read(Name), Both("8", "7"));

  // A new outside change, m=9, again survives a save made before the question. Answering No keeps
  // the program's values, so the next save writes its m=7, which the earlier Yes loaded, over the
  // file's 9.
  Put(Name, "[A]\r\nn=8\r\nm=9\r\n");
  Touch(Name, 3000);
  Ini->PeriodicSave();
  EXPECT_EQ(Read(Name), Both("8", "9"));
  Answers = {raNo};
  CheckWatchedFiles();
  Ini->PeriodicSave();
  EXPECT_EQ(Read(Name), Both("8", "7")) << "answered No: the program's values are kept";
}

// The save made while the question is shown must still write only n, so m=7 is still in the file
// when Yes reloads it.
TEST_F(WatchListTest, SaveTimerDuringTheQuestionKeepsTheOutsideChange) {
  const std::string Name = File("Lintavo.ini");
  EditedOutside(Name);
  OnQuestion = [&] { Ini->PeriodicSave(); };  // the minute is up while the question is shown
  Answers = {raYes};
  CheckWatchedFiles();
  EXPECT_EQ(Other, 7) << "Yes reloads what the other program wrote";
  EXPECT_EQ(Value, 2);
  EXPECT_EQ(Read(Name), Both("2", "7"));
}

// raUnanswered reloads nothing, so Other keeps 1. The save still keeps m=7, and the next check
// asks again.
TEST_F(WatchListTest, QuestionClosedWithoutAnAnswerKeepsTheChangeAndComesAgain) {
  const std::string Name = File("Lintavo.ini");
  EditedOutside(Name);
  Answers = {raUnanswered};
  CheckWatchedFiles();
  Ini->PeriodicSave();
  EXPECT_EQ(Read(Name), Both("2", "7")) << "a question that timed out is no No";
  EXPECT_EQ(Other, 1);
  Answers = {raYes};
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 2u) << "asked again at the next activation";
  EXPECT_EQ(Other, 7);
}

// A second program on the same file, or a run never activated again before its end: both
// programs' settings are kept, each with the keys it changed.
TEST_F(WatchListTest, TwoProcessesOnOneFileKeepEachOthersChanges) {
  // The parent changes GR, writes UN unchanged and deletes Interrupt. The forked child changes UN,
  // adds a Bench section and saves first. By the end of the block, the parent's changes are
  // written too. UN keeps the child's -12 because the parent stored it unchanged, and RunCount,
  // which neither touched, stays.
  const std::string Name = File("Lintavo.ini");
  Put(Name, "[Options]\r\nGR=13.5\r\nUN=-11.5\r\nInterrupt=25\r\n\r\n[Statistics]\r\nRunCount=1\r\n");
  Touch(Name, 1000);
  {
    TDIniFile Ini(Name);
    Ini.WriteString("Options", "GR", "22k");
    Ini.WriteString("Options", "UN", "-11.5");  // stored unchanged, as every handler does
    Ini.DeleteValue("Options", "Interrupt");
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      TDIniFile Second(Name);
      Second.WriteString("Options", "UN", "-12");
      Second.WriteString("Bench", "LineHigh", "12");
      // _exit ends the child without running exit handlers or static destructors, which belong to
      // the parent's copy of the process; the exit code tells whether Save succeeded.
      _exit(Second.Save() ? 0 : 1);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  }
  EXPECT_EQ(Read(Name), "\xEF\xBB\xBF\r\n[Options]\r\nGR=22k\r\nUN=-12\r\n\r\n[Statistics]\r\nRunCount=1\r\n"
                        "\r\n[Bench]\r\nLineHigh=12\r\n");
  EXPECT_TRUE(Questions.empty());
}

// The save handler always throws. After two failed saves the file is still on the watch list
// exactly once, under its own name.
TEST_F(WatchListTest, PeriodicSaveWatchesTheFileAgainAfterAnError) {
  TDIniFile Ini(File("Lintavo.ini"));
  Ini.RWList.push_back({nullptr, [](bool Save) {
    if (Save) throw std::runtime_error("store failed");
  }});
  EXPECT_THROW(Ini.PeriodicSave(), std::runtime_error);
  ASSERT_EQ(WatchedFiles().size(), 1u);
  EXPECT_EQ(WatchedFiles()[0].FileName, File("Lintavo.ini"));
  EXPECT_THROW(Ini.PeriodicSave(), std::runtime_error);
  EXPECT_EQ(WatchedFiles().size(), 1u) << "taken off before every save, so never listed twice";
}

}  // namespace
