// The options file at run time: the timer's periodic save, the check on activation with the
// real message dialog answering the reload question, and the release that writes the file.

#include "bindings/MainIniFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTextEdit>

#include "controls/DButton.h"
#include "HookScope.h"
#include "services/FileFixture.h"
#include "frame/MsgDlg.h"

namespace {

class MainIniFileTest : public FileFixture {
protected:
  ~MainIniFileTest() override {
    SetMessageDialogRunner(nullptr);
    while (!WatchedFiles().empty()) UnwatchFile(WatchedFiles().front().FileName);
  }
  // The program installs its question and report; the test's end takes them away again.
  THookScope<TReloadQuestion> ReloadQuestion{SetReloadQuestion, nullptr};
  THookScope<TReloadErrorReport> ReloadErrors{SetReloadErrorReport, nullptr};
  std::string Name() const { return Root + "home/Lintavo.ini"; }
  // One tick of the save timer, without waiting for it.
  static void Tick(TMainIniFile& Options) {
    Options.Events.Timer.start(0);
    QTest::qWait(1);
    QCoreApplication::processEvents();
    Options.Events.Timer.start(int(Options.Ini.SaveInterval()));
  }
  static void Activate() {
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
  }
};

TEST_F(MainIniFileTest, TimerSavesEveryMinuteAndReleaseWritesTheFile) {
  {
    TMainIniFile Options(Name());
    EXPECT_EQ(MainIni, &Options.Ini);
    EXPECT_EQ(Options.Events.Timer.interval(), 60000);
    EXPECT_TRUE(Options.Events.Timer.isActive());
    int Value = 5;
    Options.Ini.RegisterRW({&Value, [&](bool Save) { Options.Ini.RWNum("A", "n", Value, Save); }});
    Tick(Options);
    EXPECT_EQ(Read(Name()), "\xEF\xBB\xBF\r\n[A]\r\nn=5\r\n");
    ASSERT_EQ(WatchedFiles().size(), 1u);
    Value = 6;
    Options.Ini.UnregisterRW({&Value, [&](bool Save) { Options.Ini.RWNum("A", "n", Value, Save); }});
  }
  EXPECT_EQ(MainIni, nullptr);
  EXPECT_EQ(Read(Name()), "\xEF\xBB\xBF\r\n[A]\r\nn=6\r\n");
  EXPECT_TRUE(WatchedFiles().empty());
}

TEST_F(MainIniFileTest, OutsideChangeIsAskedInTheMessageDialogOnActivation) {
  InstallReloadQuestion();
  InstallMessageDialog();
  std::vector<QString> Questions;
  SetMessageDialogRunner([&](TfMsgDlg& Dialog) {
    Dialog.show();
    Questions.push_back(Dialog.MemoMsg->toPlainText());
    QStringList Captions;
    for (TDButton* Button : Dialog.AnswerButtons()) Captions << Button->Caption();
    EXPECT_EQ(Captions, (QStringList{"&Yes", "Yes to &All", "&No", "N&o to All"}));
    QTest::mouseClick(Dialog.AnswerButtons()[1], Qt::LeftButton);
  });
  Put(Name(), "[A]\r\nn=1\r\n");
  TMainIniFile Options(Name());
  int Value = 0;
  Options.Ini.RegisterRW({&Value, [&](bool Save) { Options.Ini.RWNum("A", "n", Value, Save); }});
  EXPECT_EQ(Value, 1);
  Tick(Options);
  Activate();
  EXPECT_TRUE(Questions.empty()) << "the program's own save is no outside change";

  Put(Name(), "[A]\r\nn=7\r\n");
  struct timespec Times[2] = {{0, UTIME_OMIT}, {1000, 0}};
  utimensat(AT_FDCWD, Name().c_str(), Times, 0);
  Activate();
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_TRUE(Questions[0].contains("has been modified")) << Questions[0].toStdString();
  EXPECT_TRUE(Questions[0].contains("Reload it?"));
  EXPECT_EQ(Value, 7) << "Yes to All reloads every handler";
}

TEST_F(MainIniFileTest, ReloadQuestionClosedWithoutAnAnswerIsAskedAgain) {
  InstallReloadQuestion();
  InstallMessageDialog();
  int Shown = 0;
  bool Answer = false;
  SetMessageDialogRunner([&](TfMsgDlg& Dialog) {
    Dialog.show();
    ++Shown;
    if (Answer) return QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
    Dialog.SetIdleFor(60000);  // nobody answered before the countdown ran out
    Dialog.Timer1Timer();
  });
  Put(Name(), "[A]\r\nn=1\r\nm=1\r\n");
  TMainIniFile Options(Name());
  int Value = 0, Other = 0;
  Options.Ini.RegisterRW({&Value, [&](bool Save) {
                            Options.Ini.RWNum("A", "n", Value, Save);
                            Options.Ini.RWNum("A", "m", Other, Save);
                          }});
  Value = 2;
  Put(Name(), "[A]\r\nn=1\r\nm=7\r\n");
  struct timespec Times[2] = {{0, UTIME_OMIT}, {1000, 0}};
  utimensat(AT_FDCWD, Name().c_str(), Times, 0);
  Activate();
  ASSERT_EQ(Shown, 1);
  EXPECT_EQ(OldestUnanswered(), -1) << "the question closed by its countdown does not come back";
  Tick(Options);
  EXPECT_EQ(Read(Name()), "\xEF\xBB\xBF\r\n[A]\r\nn=2\r\nm=7\r\n") << "the change stays, with this run's own";
  Answer = true;
  Activate();
  EXPECT_EQ(Shown, 2);
  EXPECT_EQ(Other, 7);
  EXPECT_EQ(Value, 2);
}

// A question closed by its countdown, or one that waited behind another message, never comes
// back after later answers (where its Yes would do nothing): the change is offered anew at the
// next activation, and only the newest question about a file waits for its answer.
TEST_F(MainIniFileTest, AnUnansweredReloadQuestionIsWithdrawn) {
  struct TSilentPresenter final : TMessagePresenter {
    bool Showing = false;
    bool Visible() const override { return Showing; }
    void Present(size_t) override {}  // closed by its countdown
  } Silent;
  const THookScope<TMessagePresenter*> Quiet(SetMessagePresenter, &Silent);
  const auto Question = [&](const char* Time) {
    return Name() + "\nhas been modified " + Time + " outside of the application\nReload it?";
  };
  EXPECT_EQ(AskReloadInMessageDialog(Question("1")), raUnanswered);
  Silent.Showing = true;  // another message is on the screen: the next question waits behind it
  EXPECT_EQ(AskReloadInMessageDialog(Question("2")), raUnanswered);
  ReportWarning("Something else");
  EXPECT_EQ(OldestUnanswered(), int64_t(MessageHistory.size() - 1)) << "only the other message still waits";
  for (size_t Record : {0u, 1u}) EXPECT_EQ(MessageHistory[Record].Res, ResWithdrawn);
}

}  // namespace
