// The watch list: outside changes are offered once, re-entry runs the check once more, and the
// options file's own periodic saves are not taken for outside changes.

#include "options/WatchList.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "HookScope.h"
#include "frame/FileFixture.h"
#include "options/DIniFile.h"

namespace {

class WatchListTest : public FileFixture {
protected:
  ~WatchListTest() override {
    while (!WatchedFiles().empty()) UnwatchFile(WatchedFiles().front().FileName);
  }
  THookScope<TReloadQuestion> Asking{SetReloadQuestion, [this](const std::string& Text) {
                                       Questions.push_back(Text);
                                       if (OnQuestion) OnQuestion();
                                       return Answers.empty() ? raNo : Answers[(Questions.size() - 1) % Answers.size()];
                                     }};
  THookScope<TWriteTimeFormat> Times{SetWriteTimeFormat, [](int64_t) { return std::string("TIME"); }};
  THookScope<TReloadErrorReport> ReloadErrors{SetReloadErrorReport, nullptr};
  std::string File(const char* Name) const { return Root + "home/" + Name; }
  // Gives the file a new last-write time, as another program writing it would.
  static void Touch(const std::string& Name, long Seconds) {
    struct timespec Times[2] = {{0, UTIME_OMIT}, {Seconds, 0}};
    utimensat(AT_FDCWD, Name.c_str(), Times, 0);
  }
  void WatchCounting(const std::string& Name) {
    WatchFile(Name, [this](const std::string& Changed) { Reloaded.push_back(Changed); });
  }

  // An options file read with n=1 into Value, which the program then sets to 2, while another
  // program writes n=7 into the file.
  void EditedOutside(const std::string& Name) {
    Put(Name, "[A]\r\nn=1\r\n");
    Touch(Name, 1000);
    Ini = std::make_unique<TDIniFile>(Name);
    Ini->RegisterRW({&Value, [this](bool Save) { Ini->RWNum("A", "n", Value, Save); }});
    Value = 2;
    Put(Name, "[A]\r\nn=7\r\n");
    Touch(Name, 2000);
  }

  std::unique_ptr<TDIniFile> Ini;
  int32_t Value = 0;
  std::vector<std::string> Questions, Reloaded;
  std::vector<TReloadAnswer> Answers;
  std::function<void()> OnQuestion;
};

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

TEST_F(WatchListTest, FileWithoutATimeIsTakenAsItIsFirst) {
  WatchCounting(File("late"));
  Put(File("late"), "x");
  CheckWatchedFiles();
  EXPECT_TRUE(Questions.empty());
  EXPECT_NE(WatchedFiles()[0].LastWriteTime, 0);
}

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

TEST_F(WatchListTest, PeriodicSaveIsNotTakenForAnOutsideChange) {
  const std::string Name = File("Lintavo.ini");
  Put(Name, "[A]\r\nn=0\r\n");
  Touch(Name, 1000);  // so that the program's own write surely gets a new time
  TDIniFile Ini(Name);
  EXPECT_EQ(Ini.SaveInterval(), 60000u);
  ASSERT_EQ(WatchedFiles().size(), 1u);
  int Stored = 0;
  Ini.RWList.push_back({nullptr, [&](bool Save) {
    if (Save) Ini.WriteNum("A", "n", int32_t(++Stored));
  }});
  Ini.PeriodicSave();
  EXPECT_EQ(Read(Name), "\xEF\xBB\xBF\r\n[A]\r\nn=1\r\n");
  CheckWatchedFiles();
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(WatchedFiles().size(), 1u);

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

TEST_F(WatchListTest, PeriodicSaveLeavesAnOutsideChangeForTheQuestion) {
  const std::string Name = File("Lintavo.ini");
  Put(Name, "[A]\r\nn=1\r\n");
  Touch(Name, 1000);
  TDIniFile Ini(Name);
  int32_t Value = 0;
  Ini.RegisterRW({&Value, [&](bool Save) { Ini.RWNum("A", "n", Value, Save); }});
  ASSERT_EQ(Value, 1);
  Value = 2;
  // Another program writes the file within the first minute, and again after a save.
  Put(Name, "[A]\r\nn=7\r\n");
  Touch(Name, 2000);
  Ini.PeriodicSave();
  EXPECT_EQ(Read(Name), "[A]\r\nn=7\r\n") << "not overwritten before the user was asked";
  Answers = {raYes};
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Value, 7);
  Value = 8;
  Ini.PeriodicSave();
  EXPECT_EQ(Read(Name), "\xEF\xBB\xBF\r\n[A]\r\nn=8\r\n");

  Put(Name, "[A]\r\nn=9\r\n");
  Touch(Name, 3000);
  Ini.PeriodicSave();
  EXPECT_EQ(Read(Name), "[A]\r\nn=9\r\n");
  Answers = {raNo};
  CheckWatchedFiles();
  Ini.PeriodicSave();
  EXPECT_EQ(Read(Name), "\xEF\xBB\xBF\r\n[A]\r\nn=8\r\n") << "answered No: the program's values are kept";
}

TEST_F(WatchListTest, SaveTimerDuringTheQuestionLeavesTheOutsideChange) {
  const std::string Name = File("Lintavo.ini");
  EditedOutside(Name);
  OnQuestion = [&] { Ini->PeriodicSave(); };  // the minute is up while the question is shown
  Answers = {raYes};
  CheckWatchedFiles();
  EXPECT_EQ(Value, 7) << "Yes reloads what the other program wrote";
  EXPECT_EQ(Read(Name), "[A]\r\nn=7\r\n");
}

TEST_F(WatchListTest, QuestionClosedWithoutAnAnswerKeepsTheChangeAndComesAgain) {
  const std::string Name = File("Lintavo.ini");
  EditedOutside(Name);
  Answers = {raUnanswered};
  CheckWatchedFiles();
  Ini->PeriodicSave();
  EXPECT_EQ(Read(Name), "[A]\r\nn=7\r\n") << "a question that timed out is no No";
  EXPECT_EQ(Value, 2);
  Answers = {raYes};
  CheckWatchedFiles();
  EXPECT_EQ(Questions.size(), 2u) << "asked again at the next activation";
  EXPECT_EQ(Value, 7);
}

TEST_F(WatchListTest, FinalSaveLeavesAnOutsideChangeThatWasNeverOffered) {
  const std::string Name = File("Lintavo.ini");
  Put(Name, "[A]\r\nn=1\r\n");
  Touch(Name, 1000);
  {
    TDIniFile Ini(Name);
    int32_t Value = Ini.ReadNum("A", "n", int32_t(0));
    Ini.WriteNum("A", "n", Value + 1);
    // Edited while the program stays the active one, then the program is closed: no check ran.
    Put(Name, "[A]\r\nn=7\r\n");
    Touch(Name, 2000);
  }
  EXPECT_EQ(Read(Name), "[A]\r\nn=7\r\n") << "the edit by another program is not written over at the end";

  {
    TDIniFile Ini(Name);
    Ini.WriteNum("A", "n", int32_t(8));
    Put(Name, "[A]\r\nn=9\r\n");
    Touch(Name, 3000);
    Answers = {raNo};
    CheckWatchedFiles();
  }
  EXPECT_EQ(Read(Name), "\xEF\xBB\xBF\r\n[A]\r\nn=8\r\n") << "answered No: the program's values are saved";
}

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
