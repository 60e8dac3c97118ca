/*
 * Tests the message services: filling parameters, logging, showing dialogs through a replaceable
 * presenter, remembered "for all" answers, sounds, and messages made before a presenter exists.
 * The MsgTest fixture empties the history, hooks in a fake presenter that answers each shown
 * record through a settable function, and catches logged lines in a recording log. Each test calls
 * a report or question function and then checks MessageHistory, the log lines and the presenter's
 * count of showings.
 */
#include "services/Msg.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "base/ErrorCode.h"
#include "HookScope.h"
#include "services/MessageSounds.h"
#include "RecordingLog.h"
#include "services/MessageScope.h"

namespace {
// Answers each showing through a function of the shown record; counts the showings.
struct TFakePresenter final : TMessagePresenter {
  // By default it does not answer, which leaves the record unanswered, as when a countdown closes
  // a dialog.
  std::function<void(size_t)> Answer = [](size_t) {};
  bool Showing = false;
  int Shown = 0;
  bool Visible() const override { return Showing; }
  // Showing is true only while Answer runs, so a report made from inside the answer sees a dialog
  // that is already open.
  void Present(size_t ActItem) override {
    ++Shown;
    Showing = true;
    Answer(ActItem);
    Showing = false;
  }
};

struct MsgTest : ::testing::Test {
  // The presenter answers with the caption Caption, "for all" and Shift as given.
  void AnswerWith(const std::string& Caption, bool ForAll = false, bool Shift = false) {
    // Looks the caption up among the record's own buttons, so a test names the button instead of
    // its position.
    Presenter.Answer = [=](size_t Item) {
      const TStrings& Buttons = MessageHistory[Item].Buttons;
      const int Index = int(std::find(Buttons.begin(), Buttons.end(), Caption) - Buttons.begin());
      AnswerRecord(Item, Index, ForAll, Shift);
    };
  }
  TMessageHistoryScope History;
  TFakePresenter Presenter;
  THookScope<TMessagePresenter*> Presenting{SetMessagePresenter, &Presenter};
  TRecordingLog Log;
};

TEST_F(MsgTest, ParametersAreQuotedAndLoggedFirst) {
  // %n is replaced by the quoted parameter. A placeholder without a parameter stays, a lone "%"
  // stays, and "%12" is not read as %1 followed by 2.
  EXPECT_EQ(ReplaceParams("Cannot open %1 (%2), %3 stays", {"C:\\x.txt", "r"}), "Cannot open 'C:\\x.txt' ('r'), %3 stays");
  EXPECT_EQ(ReplaceParams("100% of %1", {"a"}), "100% of 'a'");
  EXPECT_EQ(ReplaceParams("%12 and %1", {"a"}), "%12 and 'a'");
  AnswerWith("OK");
  ReportError("Cannot open %1", {"C:\\x.txt"});
  ASSERT_EQ(Log.Lines.size(), 1u);
  // The log gets the text with its parameters filled in, while the history keeps the template;
  // TimeLeft 0 marks an answered record.
  EXPECT_EQ(Log.Lines[0].first, "Cannot open 'C:\\x.txt'");
  EXPECT_EQ(Log.Lines[0].second, mlError);
  ASSERT_EQ(MessageHistory.size(), 1u);
  EXPECT_EQ(MessageHistory[0].Text, "Cannot open %1");  // kept with its placeholder
  EXPECT_EQ(MessageHistory[0].Buttons, TStrings{"OK"});
  EXPECT_EQ(MessageHistory[0].TimeLeft, 0);  // answered
  EXPECT_EQ(Presenter.Shown, 1);
}

TEST_F(MsgTest, ErrorCodesReadAsTheSystemSaysThem) {
  EXPECT_EQ(ErrorCodeToText(2), "Error Code 2 - No such file or directory");
  // Code 0 reports nothing.
  ReportErrorCode(0);
  EXPECT_TRUE(MessageHistory.empty());
  ReportIOError("/tmp/x", 13);
  EXPECT_EQ(Log.Lines.back().first, "Error Code 13 - Permission denied: /tmp/x");
  // The history text is the error text, then a line break, then the quoted file name.
  EXPECT_EQ(ReplaceParams(MessageHistory.back().Text, MessageHistory.back().Param),
            "Error Code 13 - Permission denied\n'/tmp/x'");
}

TEST_F(MsgTest, AnswerForAllIsGivenToIdenticalQuestionsOnly) {
  // Ignore for all sets iaSame; an identical question is then answered from memory, without
  // showing it or adding a record.
  AnswerWith("&Ignore", true);
  EXPECT_FALSE(AskIOErrorRetry("a.dat", 5));
  EXPECT_EQ(IgnoreAllState, iaSame);
  Presenter.Answer = [](size_t) { FAIL() << "asked again"; };
  EXPECT_FALSE(AskIOErrorRetry("a.dat", 5));
  EXPECT_EQ(Presenter.Shown, 1);
  EXPECT_EQ(MessageHistory.size(), 1u);  // nothing added for a remembered answer

  AnswerWith("&Retry");
  // The same text through another function, or at another level, is not identical, so both are
  // shown: three showings in all.
  EXPECT_TRUE(AskRetry("Error Code 5 - Input/output error\n%1"));  // same text, no retry flag: asked
  EXPECT_EQ(MessageDialog("Error Code 5 - Input/output error\n%1", {"a.dat"}, mlWarning, ButtonSet({dbRetry, dbIgnore})),
            dbRetry);  // another level: asked
  EXPECT_EQ(Presenter.Shown, 3);
}

TEST_F(MsgTest, ARememberedRetryIsNotRepeatedWithoutEnd) {
  // A remembered Retry answers three more times, then the question is shown again and Ignore ends
  // the loop. The limit of 100 only stops the test if the loop would not end.
  AnswerWith("&Retry", true);
  ASSERT_TRUE(AskIOErrorRetry("a.dat", 5));
  int Retries = 0;
  Presenter.Answer = [&](size_t Item) { AnswerRecord(Item, 1, false, false); };  // the person says Ignore
  while (AskIOErrorRetry("a.dat", 5) && Retries < 100) ++Retries;
  EXPECT_EQ(Retries, 3);
  EXPECT_EQ(Presenter.Shown, 2);
}

TEST_F(MsgTest, NeverShowLeavesLaterMessagesUnansweredAndOnlyLogged) {
  // Shift together with "for all" gives iaAll. Later messages are recorded unanswered (Res -1),
  // Confirm gives dbCancel and AskRetry false, and Confirm adds no log line, so four records give
  // three lines.
  AnswerWith("OK", true, true);
  ReportWarning("First");
  EXPECT_EQ(IgnoreAllState, iaAll);
  Presenter.Answer = [](size_t) { FAIL() << "shown"; };
  ReportInformation("Second");
  EXPECT_EQ(Confirm("Go?", ButtonSet({dbYes, dbNo})), dbCancel);
  EXPECT_FALSE(AskRetry("Again?"));
  EXPECT_EQ(MessageHistory.size(), 4u);
  EXPECT_EQ(MessageHistory[1].Res, -1);
  EXPECT_EQ(Log.Lines.size(), 3u);  // Confirm is not logged
}

TEST_F(MsgTest, UnansweredDialogsGiveCancelAndRefusals) {
  // With no answer, a dialog gives dbCancel and each retry question gives false.
  Presenter.Answer = [](size_t) {};  // the countdown closed it
  EXPECT_EQ(MessageDialog("Update?", mlConfirmation, ButtonSet({dbYes, dbNo})), dbCancel);
  EXPECT_FALSE(AskRetry("Retry?"));
  EXPECT_FALSE(AskIOErrorRetry("f", 2));
  EXPECT_EQ(MessageHistory.back().Res, -1);
}

TEST_F(MsgTest, ReportsMadeWhileTheDialogIsOpenWaitInTheHistory) {
  int Nested = 0;
  // A report made while a record is shown gets -1 and waits in the history as the oldest
  // unanswered one, at index 1.
  Presenter.Answer = [&](size_t Item) {
    Nested = ShowMessageDialog("From a timer", {}, false, mlWarning, {"OK"});
    AnswerRecord(Item, 0, false, false);
  };
  ReportError("First");
  EXPECT_EQ(Nested, -1);
  ASSERT_EQ(MessageHistory.size(), 2u);
  EXPECT_EQ(OldestUnanswered(), 1);
  EXPECT_EQ(Presenter.Shown, 1);
}

TEST_F(MsgTest, HistoryViewAndExceptions) {
  // An empty history view adds one information record; the exception goes only to the log, at the
  // fatal level.
  ShowMessageHistory();
  ASSERT_EQ(MessageHistory.size(), 1u);
  EXPECT_EQ(MessageHistory[0].Text, "No message found.");
  EXPECT_EQ(MessageHistory[0].MsgType, mlInformation);
  ReportException(std::runtime_error("Broken"), "TDImage");
  EXPECT_EQ(Log.Lines.back().first, "Broken in class 'TDImage'");
  EXPECT_EQ(Log.Lines.back().second, mlFatalError);
  EXPECT_EQ(MessageHistory.size(), 1u);  // no dialog for exceptions
}

TEST_F(MsgTest, ButtonsAreOfferedInIndexOrder) {
  TStrings Offered;
  // Buttons are ordered by their index, not by the order listed, so answering position 1 gives
  // dbNo.
  Presenter.Answer = [&](size_t Item) {
    Offered = MessageHistory[Item].Buttons;
    AnswerRecord(Item, 1, false, false);
  };
  EXPECT_EQ(Confirm("Delete?", ButtonSet({dbCancel, dbNo, dbYes})), dbNo);
  EXPECT_EQ(Offered, (TStrings{"&Yes", "&No", "Cancel"}));
}
}  // namespace

namespace {
TEST_F(MsgTest, EachLevelPlaysItsDesktopEventAsItsDialogOpens) {
  std::vector<std::string> Played;
  const THookScope<TSoundPlayer> Player(SetSoundPlayer, [&Played](const std::string& Event) { Played.push_back(Event); });
  AnswerWith("OK");
  // Seven levels give six sounds: debug sounds like information, and the last level plays nothing.
  for (const TMessageLevel Level : {mlConfirmation, mlDebug, mlInformation, mlWarning, mlError, mlFatalError, mlNone})
    MessageDialog("Level", Level, ButtonSet({dbOK}));
  EXPECT_EQ(Played, (std::vector<std::string>{"dialog-question", "dialog-information", "dialog-information",
                                              "dialog-warning", "dialog-error", "dialog-error"}));
  EXPECT_EQ(Log.Lines.back().first, "Play windows sound dialog-error.");  // traced at the debug level
  // Switched off: silent. A message that opens no dialog plays nothing either.
  Played.clear();
  // With sounds off, nothing plays; with iaAll, no dialog opens, so nothing plays either.
  MessageSoundsOn = false;
  ReportWarning("Quiet");
  MessageSoundsOn = true;
  IgnoreAllState = iaAll;
  ReportWarning("Never shown");
  EXPECT_TRUE(Played.empty());
}

TEST_F(MsgTest, MessagesMadeBeforeADialogCouldShowThemAreShownLater) {
  {
    // With no presenter, the warnings are only recorded.
    const THookScope<TMessagePresenter*> NoDialogYet(SetMessagePresenter, nullptr);
    ReportWarning("Early");
    ReportWarning("Early too");
  }
  std::vector<std::string> Shown, Played;
  const THookScope<TSoundPlayer> Player(SetSoundPlayer, [&Played](const std::string& Event) { Played.push_back(Event); });
  Presenter.Answer = [&Shown](size_t Item) { Shown.push_back(MessageHistory[Item].Text); };
  // Shows from the first unshown record with one sound; a second call finds nothing left to show.
  ShowUnshownMessages();
  EXPECT_EQ(Shown, std::vector<std::string>{"Early"});  // from the first on; the dialog pages to the rest
  EXPECT_EQ(Played, std::vector<std::string>{"dialog-warning"});  // heard like any other warning
  ShowUnshownMessages();
  EXPECT_EQ(Shown.size(), 1u);  // once
  EXPECT_EQ(Played.size(), 1u);
}
}  // namespace
