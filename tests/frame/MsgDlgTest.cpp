/*
 * Drives the message dialog TfMsgDlg through the reporting calls, such as ReportWarning, Confirm,
 * AskRetry and AskIOErrorRetry. OnShow installs a runner hook that shows the dialog and hands it
 * to a test callback, which answers, pages, closes it or checks its layout before the reporting
 * call returns. Every message becomes a record in MessageHistory; the dialog pages through these
 * records, and the tests read each record's Res and TimeLeft after answering. Error boxes raised
 * by the dialog are collected in Boxes. The countdown that closes an idle dialog reads a virtual
 * clock, so the tests set the idle time instead of waiting.
 */
#include "frame/MsgDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>

#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DLabel.h"
#include "HookScope.h"
#include "frame/ErrorBox.h"
#include "services/MessageScope.h"
#include "clock/Clock.h"

namespace {
struct MsgDlgTest : ::testing::Test {
  MsgDlgTest() { InstallMessageDialog(); }
  ~MsgDlgTest() override {
    // Both hooks are cleared so that no later test shows a dialog through this fixture's runner.
    SetMessageDialogRunner(nullptr);
    SetMessagePresenter(nullptr);
  }
  // Runs the next showing through Act, which gets the shown dialog.
  void OnShow(std::function<void(TfMsgDlg&)> Act) {
    // Act runs right after show(), while the dialog is visible.
    SetMessageDialogRunner([Act](TfMsgDlg& Dialog) {
      Dialog.show();
      Act(Dialog);
    });
  }
  static void AddRecord(const std::string& Text, const TStrings& Buttons, int32_t Res) {
    // AddRecord makes one warning record with the given buttons and result; the tests use a Res of
    // -1 for a record nobody answered.
    MessageHistory.push_back({mlWarning, false, iaNone, 0, Text, {}, Res, Buttons, 0, 15});
  }
  static void AddRecords(int Count) {
    // AddRecords adds Count warnings, "Record 1" onward, each answered with its single OK.
    for (int i = 0; i < Count; ++i) MessageHistory.push_back({mlWarning, false, iaNone, 0, "Record " + std::to_string(i + 1), {}, 0, {"OK"}, 0, 0});
  }
  TMessageHistoryScope History;
  // Error boxes are collected instead of shown, so tests can count how often the index field
  // refuses an entry.
  THookScope<TErrorBoxHandler> ErrorBoxes{SetErrorBoxHandler, [this](const QString& Text) { Boxes << Text; }};
  QStringList Boxes;
  TVirtualClock Clock;  // the countdown's time
};

TEST_F(MsgDlgTest, AnsweringFromTheDialogGivesTheChosenButton) {
  OnShow([](TfMsgDlg& Dialog) {
    ASSERT_EQ(Dialog.AnswerButtons().size(), 2);
    EXPECT_EQ(Dialog.AnswerButtons()[1]->objectName(), "Button1");
    EXPECT_EQ(Dialog.AnswerButtons()[1]->Caption(), "&Ignore");
    EXPECT_EQ(Dialog.windowTitle(), "Error");
    QTest::mouseClick(Dialog.AnswerButtons()[1], Qt::LeftButton);
  });
  // Pressing the second button, Ignore, makes AskRetry return false and stores its index, 1, as
  // the record's Res.
  EXPECT_FALSE(AskRetry("Disk full"));
  EXPECT_EQ(MessageHistory[0].Res, 1);
}

TEST_F(MsgDlgTest, EscapePressesTheLastButtonAndEnterTheFirst) {
  // Escape answers with the last of Yes and No.
  OnShow([](TfMsgDlg& Dialog) { QTest::keyClick(&Dialog, Qt::Key_Escape); });
  EXPECT_EQ(Confirm("Go?", ButtonSet({dbYes, dbNo})), dbNo);
}

TEST_F(MsgDlgTest, AQuestionDuringABusyCursorShowsTheUsualPointer) {
  QApplication::setOverrideCursor(Qt::WaitCursor);  // as the splash at start-up
  Qt::CursorShape WhileShown = Qt::WaitCursor;
  OnShow([&WhileShown](TfMsgDlg& Dialog) {
    // While the dialog is up the pointer is the arrow; afterwards the wait cursor set before is in
    // effect again and is removed here.
    WhileShown = QApplication::overrideCursor()->shape();
    QTest::keyClick(&Dialog, Qt::Key_Escape);
  });
  Confirm("Download it?", ButtonSet({dbYes, dbNo}));
  EXPECT_EQ(WhileShown, Qt::ArrowCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
}

TEST_F(MsgDlgTest, CountdownClosesWithoutAnswerAfterFifteenIdleSeconds) {
  OnShow([](TfMsgDlg& Dialog) {
    // 13500 ms of idleness leaves 1500 ms of the 15 seconds, shown as 0:01, so part seconds are
    // cut, not rounded up.
    Dialog.SetIdleFor(13500);
    Dialog.Timer1Timer();
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Dialog.PanelTimeLeft->Caption(), "0:01");  // 1.5 s left
    Dialog.SetIdleFor(15001);
    Dialog.Timer1Timer();
    EXPECT_FALSE(Dialog.isVisible());
  });
  // A countdown close gives dbCancel, since no button was pressed.
  EXPECT_EQ(MessageDialog("Update?", mlConfirmation, ButtonSet({dbYes, dbNo})), dbCancel);
  OnShow([](TfMsgDlg& Dialog) {
    Dialog.SetIdleFor(15001);
    Dialog.Timer1Timer();
  });
  // For a file error, running out of time means no retry.
  EXPECT_FALSE(AskIOErrorRetry("f.dat", 5));
}

TEST_F(MsgDlgTest, MouseActivityRestartsAndABackgroundClickStopsTheCountdown) {
  OnShow([](TfMsgDlg& Dialog) {
    Dialog.SetIdleFor(14900);
    // One move goes over the text box's viewport and one is sent to the box itself. A tick
    // afterwards shows the full 0:15 again, so the 14900 ms of idleness was reset.
    QTest::mouseMove(Dialog.MemoMsg->viewport(), QPoint(5, 5));
    QMouseEvent Move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Dialog.MemoMsg, &Move);
    Dialog.Timer1Timer();
    EXPECT_EQ(Dialog.PanelTimeLeft->Caption(), "0:15");  // fifteen seconds again
    // A click on the dialog's own surface sets the record's TimeLeft to 0. That stops the
    // countdown: even 60 s idle leaves the dialog open with an empty time panel.
    QTest::mouseClick(&Dialog, Qt::LeftButton, {}, QPoint(300, 4));
    EXPECT_EQ(MessageHistory[Dialog.ActItem()].TimeLeft, 0);
    Dialog.SetIdleFor(60000);
    Dialog.Timer1Timer();
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_TRUE(Dialog.PanelTimeLeft->Caption().isEmpty());
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
  });
  ReportWarning("Look");
}

TEST_F(MsgDlgTest, OnlyAClickOnTheBackgroundSwitchesTheClosingOff) {
  OnShow([](TfMsgDlg& Dialog) {
    // Clicks on labels, panels, the picture and the bevel leave TimeLeft at MessageTimeLeft and
    // the timer running; only the dialog surface switches closing off.
    for (QWidget* Control : std::initializer_list<QWidget*>{Dialog.LabelCreated, Dialog.PanelCreated, Dialog.LabelMessage,
                                                             Dialog.Image, Dialog.LabelX, Dialog.Bevel1}) {
      QTest::mouseClick(Control, Qt::LeftButton, {}, QPoint(2, 2));
      EXPECT_EQ(MessageHistory[Dialog.ActItem()].TimeLeft, MessageTimeLeft) << Control->objectName().toStdString();
    }
    EXPECT_TRUE(Dialog.Timer1->isActive());
    QTest::mouseClick(&Dialog, Qt::LeftButton, {}, QPoint(Dialog.width() - 2, 4));
    EXPECT_EQ(MessageHistory[Dialog.ActItem()].TimeLeft, 0);
    Dialog.close();
  });
  ReportWarning("Look");
}

TEST_F(MsgDlgTest, AHundredKilobyteMessageFitsTheWorkAreaAndScrolls) {
  const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
  // Two 100000-character parameters are tried, one unbroken run and one made of short words with
  // line ends.
  for (const std::string& Parameter : {std::string(100000, 'x'), [] {
         std::string Words;
         while (Words.size() < 100000) Words += "word\nand more words ";
         return Words;
       }()}) {
    OnShow([&](TfMsgDlg& Dialog) {
      // Size plus AssumedFrame must fit the work area. The text box must scroll, and the OK button
      // must sit below it and inside the dialog.
      const QMargins Frame = Dialog.AssumedFrame();
      EXPECT_LE(Dialog.height() + Frame.top() + Frame.bottom(), Work.height());
      EXPECT_LE(Dialog.width() + Frame.left() + Frame.right(), Work.width());
      EXPECT_EQ(Dialog.MemoMsg->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      const QRect Ok = Dialog.AnswerButtons()[0]->geometry();
      EXPECT_TRUE(Dialog.rect().contains(Ok)) << Ok.top() << " in " << Dialog.height();
      EXPECT_GT(Ok.top(), Dialog.MemoMsg->geometry().bottom());
      QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
    });
    ReportWarning("Illegal %1 command line parameter.", {Parameter});
  }
}

TEST_F(MsgDlgTest, PagingStaysInsideTheHistoryAndTheIndexFieldIsChecked) {
  // Three older records plus the question make four, so ActItem runs from 0 to 3 and the index
  // field shows 1 to 4.
  AddRecords(3);
  OnShow([this](TfMsgDlg& Dialog) {
    EXPECT_EQ(Dialog.ActItem(), 3u);  // the newest: the question itself
    EXPECT_EQ(Dialog.PanelCount->text(), "4");
    // Paging right from the newest and paging left five times both stop at the ends, 3 and 0.
    Dialog.ButtonRightClick();
    EXPECT_EQ(Dialog.ActItem(), 3u);
    for (int i = 0; i < 5; ++i) Dialog.ButtonLeftClick();
    EXPECT_EQ(Dialog.ActItem(), 0u);
    EXPECT_EQ(Dialog.EditIndex->text(), "1");
    // An answered record shows its buttons disabled, with the chosen one held down.
    EXPECT_FALSE(Dialog.AnswerButtons()[0]->isEnabled());  // answered earlier
    EXPECT_TRUE(Dialog.AnswerButtons()[0]->Down());
    // 0 and 5 lie outside 1 to 4, and x is no number. Each is refused with an error box and the
    // shown record stays, hence three boxes.
    for (const char* Refused : {"0", "5", "x"}) {
      Dialog.EditIndex->setText(Refused);
      Dialog.EditIndexChange();
      EXPECT_EQ(Dialog.ActItem(), 0u) << Refused;
    }
    EXPECT_EQ(Boxes.size(), 3);
    Dialog.EditIndex->setText("2");
    Dialog.EditIndexChange();
    EXPECT_EQ(Dialog.ActItem(), 1u);
    Dialog.EditIndex->setText("4");
    Dialog.EditIndexChange();
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
  });
  ReportInformation("Fourth");
  EXPECT_EQ(MessageHistory[3].Res, 0);
}

TEST_F(MsgDlgTest, QueuedRecordIsShownAfterTheAnswer) {
  OnShow([](TfMsgDlg& Dialog) {
    // A message raised while the dialog is up returns -1 at once and is queued; answering the
    // first record moves the dialog on to it instead of closing.
    EXPECT_EQ(ShowMessageDialog("Queued", {}, false, mlWarning, {"OK"}), -1);
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Dialog.ActItem(), 1u);
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
    EXPECT_FALSE(Dialog.isVisible());
  });
  ReportError("First");
  EXPECT_EQ(MessageHistory[1].Res, 0);
}

TEST_F(MsgDlgTest, ShiftTurnsTheCaptionsAndSilencesLaterDialogs) {
  OnShow([](TfMsgDlg& Dialog) {
    // With Shift held after ButtonAll is clicked, the captions turn into "Never Show" and
    // "Terminate". The answer then sets IgnoreAllState to iaAll, so the next warning is recorded
    // but never shown.
    QTest::mouseClick(Dialog.ButtonAll, Qt::LeftButton);
    QTest::keyPress(Dialog.AnswerButtons()[0], Qt::Key_Shift);
    EXPECT_EQ(Dialog.ButtonAll->Caption(), "Never Show");
    EXPECT_EQ(Dialog.ButtonExit->Caption(), "Terminate");
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
  });
  ReportWarning("Noisy");
  EXPECT_EQ(IgnoreAllState, iaAll);
  SetMessageDialogRunner([](TfMsgDlg&) { FAIL() << "shown although silenced"; });
  ReportWarning("Quiet");
  EXPECT_EQ(MessageHistory.size(), 2u);
}

TEST_F(MsgDlgTest, ParametersStandOutAndTheLayoutFollowsTheText) {
  TIgnore Record;
  Record.Text = "Cannot open %1 and %2 <b>";
  Record.Param = {"C:\\x.txt", "y"};
  const QString Html = TfMsgDlg::MessageHtml(Record, Qt::black);
  // Each parameter is quoted, made bold and given its own colour, while the message's own text is
  // escaped as HTML.
  EXPECT_TRUE(Html.contains("<b><span style=\"color:#7f0000\">'C:\\x.txt'</span></b>"));
  EXPECT_TRUE(Html.contains("<b><span style=\"color:#7f4000\">'y'</span></b>"));
  EXPECT_TRUE(Html.contains("&lt;b&gt;"));  // the message's own text is not markup
  EXPECT_EQ(TfMsgDlg::ParameterColour(12, Qt::black), QColor(127, 3, 0));  // 1536 mod 1530 = 6: red again

  const std::string Long(400, 'W');
  OnShow([&](TfMsgDlg& Dialog) {
    const int Width = Dialog.width();
    EXPECT_LE(Width, QGuiApplication::primaryScreen()->availableGeometry().width());
    // A 400-character line widens the dialog up to the work area. Buttons are 81 wide, 8 pixels
    // below the text and 8 from the right edge, and the dialog ends 31 pixels below a button's
    // top.
    EXPECT_GE(Dialog.MemoMsg->width(), 200);
    EXPECT_EQ(Dialog.AnswerButtons()[0]->width(), 81);
    EXPECT_EQ(Dialog.AnswerButtons()[0]->y(), Dialog.MemoMsg->geometry().bottom() + 1 + 8);
    EXPECT_EQ(Dialog.height(), Dialog.AnswerButtons()[0]->y() + 31);
    EXPECT_EQ(Dialog.AnswerButtons()[0]->geometry().right() + 1 + 8, Width);  // right-aligned
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
  });
  ReportInformation(Long);
  std::string Tall;
  for (int i = 0; i < 400; ++i) Tall += "line\n";
  OnShow([](TfMsgDlg& Dialog) {
    // 400 short lines exceed the screen height, so the text box scrolls instead of growing.
    EXPECT_EQ(Dialog.MemoMsg->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_LE(Dialog.height(), QGuiApplication::primaryScreen()->availableGeometry().height());
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
  });
  ReportInformation(Tall);
}

TEST_F(MsgDlgTest, CloseProgramAsksTheMainWindowAndShiftTerminates) {
  QWidget Main;
  Main.show();
  SetProgramMainWindow(&Main);
  // ButtonExit without Shift closes the main window, which is hidden once pending events have run.
  OnShow([](TfMsgDlg& Dialog) { QTest::mouseClick(Dialog.ButtonExit, Qt::LeftButton); });
  ReportError("Stop");
  QApplication::processEvents();
  EXPECT_FALSE(Main.isVisible());
  int Terminated = 0;
  const THookScope<std::function<void()>> Terminate(SetTerminateHandler, [&] { ++Terminated; });
  OnShow([](TfMsgDlg& Dialog) {
    // With Shift down, ButtonExit calls the terminate hook instead, exactly once; the idle tick of
    // 20 s then closes the dialog.
    Dialog.SetShiftDown(true);
    QTest::mouseClick(Dialog.ButtonExit, Qt::LeftButton);
    Dialog.SetIdleFor(20000);
    Dialog.Timer1Timer();
  });
  ReportError("Kill");
  EXPECT_EQ(Terminated, 1);
  SetProgramMainWindow(nullptr);
}

TEST_F(MsgDlgTest, AQuestionReturnsTheAnswerGivenToItsOwnRecord) {
  // "&Ignore" on a file error, then "OK" on a report that came in meanwhile.
  OnShow([](TfMsgDlg& Dialog) {
    ShowMessageDialog("Meanwhile", {}, false, mlWarning, {"OK"});
    // Ignore answers the file error, and the dialog moves on to "Meanwhile"; its OK must not
    // become AskIOErrorRetry's result.
    QTest::mouseClick(Dialog.AnswerButtons()[1], Qt::LeftButton);
    ASSERT_EQ(Dialog.ActItem(), 1u);
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
  });
  EXPECT_FALSE(AskIOErrorRetry("f.dat", 5));

  // "&No" to a question, then "OK" on an older message that nobody had answered.
  MessageHistory.clear();
  AddRecord("Older", {"OK"}, -1);
  OnShow([](TfMsgDlg& Dialog) {
    // No answers the question, and the dialog then shows the older unanswered record; its OK
    // leaves Confirm's result unchanged.
    QTest::mouseClick(Dialog.AnswerButtons()[1], Qt::LeftButton);
    ASSERT_EQ(Dialog.ActItem(), 0u);
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
  });
  EXPECT_EQ(Confirm("Go?", ButtonSet({dbYes, dbNo})), dbNo);

  // Paged back to an older answered message and closed the window: never answered.
  MessageHistory.clear();
  AddRecord("Older", {"&Yes", "&No"}, 0);
  OnShow([](TfMsgDlg& Dialog) {
    // Paging back to an answered record and closing the window leaves the question unanswered, so
    // Confirm returns dbCancel.
    QTest::mouseClick(Dialog.ButtonLeft, Qt::LeftButton);
    ASSERT_EQ(Dialog.ActItem(), 0u);
    Dialog.close();
  });
  EXPECT_EQ(Confirm("Go?", ButtonSet({dbYes, dbNo})), dbCancel);
}

TEST_F(MsgDlgTest, TheFirstAnswerHasTheFocusSoEnterAndSpaceAnswer) {
  for (const Qt::Key Key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    MessageHistory.clear();
    OnShow([Key](TfMsgDlg& Dialog) {
      QWidget* Focus = Dialog.focusWidget();
      // The first answer button has the focus, so Return, Enter and Space each press Yes; a single
      // record in MessageHistory shows that no key paged.
      ASSERT_EQ(Focus, Dialog.AnswerButtons()[0]) << (Focus ? Focus->objectName().toStdString() : "none");
      QTest::keyClick(Focus, Key);
    });
    EXPECT_EQ(Confirm("Go?", ButtonSet({dbYes, dbNo})), dbYes) << Key;
    EXPECT_EQ(MessageHistory.size(), 1u);  // nothing paged
  }
}

TEST_F(MsgDlgTest, EnterWithoutAFocusedControlGivesTheFirstAnswer) {
  OnShow([](TfMsgDlg& Dialog) {
    // With the focus cleared, Return on the dialog still gives the first answer.
    if (QWidget* Focus = Dialog.focusWidget()) Focus->clearFocus();
    ASSERT_EQ(Dialog.focusWidget(), nullptr);
    QTest::keyClick(&Dialog, Qt::Key_Return);
  });
  EXPECT_EQ(Confirm("Go?", ButtonSet({dbYes, dbNo})), dbYes);
}

// The lines of a document as laid out in its text box.
int ShownLines(QTextDocument& Document) {
  int Lines = 0;
  for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
    // Asking for the bounding rectangle lays the block out, so lineCount counts lines as wrapped
    // at the box width.
    Document.documentLayout()->blockBoundingRect(Block);  // lays the block out
    Lines += Block.layout()->lineCount();
  }
  return Lines;
}

TEST_F(MsgDlgTest, TheTextFitsItsBoxWithoutWrappingOrScrolling) {
  struct TCase {
    std::string Text;
    TStrings Params;
    int Lines;  // 0: wraps at the edge of the screen
  };
  // Wider than the rest of the dialog, narrower than the screen, and much wider in bold.
  const std::string Wide = "/home/bench/measurements/resistor_network_of_the_second_board.txt";
  const TCase Cases[] = {
      {"Cannot write %1 now", {Wide}, 1},  // the bold parameter sets the width
      {"The first line\nthe second line\nand a third line that is the longest of the three by far", {}, 3},
      {"%1\n%2\n%3", {Wide, Wide + "x", Wide}, 3},
      {std::string(60, 'x') + " " + std::string(200, 'y'), {}, 0},
  };
  for (const TCase& Case : Cases) {
    OnShow([&](TfMsgDlg& Dialog) {
      QTextDocument* Document = Dialog.MemoMsg->document();
      // For text that wraps, the line count is not checked; only the fit without scroll bars is.
      if (Case.Lines > 0) {
        EXPECT_EQ(ShownLines(*Document), Case.Lines) << Case.Text;
      }
      EXPECT_LE(Document->size().height(), Dialog.MemoMsg->viewport()->height()) << Case.Text;
      EXPECT_FALSE(Dialog.MemoMsg->verticalScrollBar()->isVisible()) << Case.Text;
      EXPECT_FALSE(Dialog.MemoMsg->horizontalScrollBar()->isVisible()) << Case.Text;
      Dialog.close();
    });
    ShowMessageDialog(Case.Text, Case.Params, false, mlWarning, {"OK"});
  }
}

TEST_F(MsgDlgTest, TheDialogAndItsFrameStayOnTheWorkArea) {
  const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
  OnShow([&](TfMsgDlg& Dialog) {
    const QMargins Frame = Dialog.AssumedFrame();
    EXPECT_GT(Frame.left() + Frame.right(), 0);  // not known before the first showing: estimated
    // The 400-W line widens the dialog until its width plus the estimated frame equals the work
    // area's width exactly.
    EXPECT_EQ(Dialog.width() + Frame.left() + Frame.right(), Work.width());
    Dialog.close();
  });
  ReportInformation(std::string(400, 'W'));
}

TEST_F(MsgDlgTest, RetypingTheIndexShowsTheRecordOfTheNewNumber) {
  AddRecords(7);
  OnShow([this](TfMsgDlg& Dialog) {
    // Typing 6 shows index 5. Deleting that digit leaves the field empty without changing the
    // record or raising an error box, and typing 3 moves to index 2.
    Dialog.EditIndex->setText("6");
    Dialog.EditIndexChange();
    ASSERT_EQ(Dialog.ActItem(), 5u);
    Dialog.EditIndex->setFocus();
    QTest::keyClick(Dialog.EditIndex, Qt::Key_End);
    QTest::keyClick(Dialog.EditIndex, Qt::Key_Backspace);
    EXPECT_EQ(Dialog.EditIndex->text(), "");
    EXPECT_EQ(Dialog.ActItem(), 5u);
    QTest::keyClick(Dialog.EditIndex, Qt::Key_3);
    EXPECT_EQ(Dialog.EditIndex->text(), "3");
    EXPECT_EQ(Dialog.ActItem(), 2u);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
    Dialog.close();
  });
  ReportInformation("Eighth");
}

TEST_F(MsgDlgTest, ClickingTheCountdownStopsItForThisShowingOnly) {
  // Both the countdown label and its panel are tried, through pointers to members.
  for (TDLabel* TfMsgDlg::*Label : {&TfMsgDlg::LabelTimeLeft, &TfMsgDlg::PanelTimeLeft}) {
    MessageHistory.clear();
    OnShow([Label](TfMsgDlg& Dialog) {
      ShowMessageDialog("Queued", {}, false, mlWarning, {"OK"});
      ASSERT_TRUE(Dialog.Timer1->isActive());
      // A click and a double click both stop the timer, and it stays stopped on the queued record.
      // The stored TimeLeft remains MessageTimeLeft, so the stop lasts for this showing only.
      QTest::mouseClick(Dialog.*Label, Qt::LeftButton);
      QTest::mouseDClick(Dialog.*Label, Qt::LeftButton);
      EXPECT_FALSE(Dialog.Timer1->isActive());
      QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);  // on to the queued record
      EXPECT_FALSE(Dialog.Timer1->isActive());  // still stopped for the rest of this showing
      Dialog.close();
    });
    ReportWarning("Look");
    EXPECT_EQ(MessageHistory[1].TimeLeft, MessageTimeLeft) << (Label == &TfMsgDlg::LabelTimeLeft);
    OnShow([](TfMsgDlg& Dialog) {  // the next showing counts down again
      EXPECT_TRUE(Dialog.Timer1->isActive());
      Dialog.SetIdleFor(15001);
      Dialog.Timer1Timer();
      EXPECT_FALSE(Dialog.isVisible());
    });
    // ShowMessageHistory shows the dialog again; its countdown runs, and an idle tick closes it.
    ShowMessageHistory();
  }
}

TEST_F(MsgDlgTest, ManyAnswersStayInsideANarrowDialog) {
  const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
  TStrings Captions;
  // Every standard caption plus a long one must fit inside the dialog without overlapping each
  // other or ButtonAll, and the dialog must end 8 pixels below the lowest button.
  for (int b = 0; b < DialogButtonCount; ++b) Captions.push_back(DialogButtonCaption(TDialogButton(b)));
  Captions.push_back("A rather long answer that takes room");
  OnShow([&](TfMsgDlg& Dialog) {
    EXPECT_LE(Dialog.width() + Dialog.AssumedFrame().left() + Dialog.AssumedFrame().right(), Work.width());
    QRect Taken = Dialog.ButtonAll->geometry();
    QVector<QRect> Placed{Taken};
    int Bottom = 0;
    for (TDButton* Button : Dialog.AnswerButtons()) {
      const QRect Place = Button->geometry();
      EXPECT_TRUE(Dialog.rect().contains(Place)) << Button->Caption().toStdString();
      EXPECT_GT(Place.top(), Dialog.MemoMsg->geometry().bottom());
      for (const QRect& Other : Placed) EXPECT_FALSE(Place.intersects(Other)) << Button->Caption().toStdString();
      Placed << Place;
      Bottom = std::max(Bottom, Place.bottom() + 1);
    }
    EXPECT_EQ(Dialog.height(), Bottom + 8);
    Dialog.close();
  });
  ShowMessageDialog("Which one?", {}, false, mlConfirmation, Captions);
}

TEST_F(MsgDlgTest, TheCountdownRunsOnTheProgramClock) {
  OnShow([this](TfMsgDlg& Dialog) {
    // The clock advances in units of a millionth of a millisecond, so these are 13500 ms and then
    // 1501 ms, 15001 ms in all, past the 15 seconds.
    Clock.Advance(int64_t(13500) * 1000000);
    Dialog.Timer1Timer();
    EXPECT_EQ(Dialog.PanelTimeLeft->Caption(), "0:01");
    Clock.Advance(int64_t(1501) * 1000000);
    Dialog.Timer1Timer();
    EXPECT_FALSE(Dialog.isVisible());
  });
  EXPECT_EQ(Confirm("Go?", ButtonSet({dbYes, dbNo})), dbCancel);
}

// Moving on to a wider record grows the dialog to the right; it moves back onto the work area.
TEST_F(MsgDlgTest, ADialogThatGrowsForAnotherRecordStaysOnTheWorkArea) {
  const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
  OnShow([&](TfMsgDlg& Dialog) {
    // The queued 400-W record is wider. After moving to it, and again after paging left and back,
    // the frame must lie within the work area.
    ShowMessageDialog(std::string(400, 'W'), {}, false, mlWarning, {"OK"});
    QTest::mouseClick(Dialog.AnswerButtons()[0], Qt::LeftButton);
    ASSERT_EQ(Dialog.ActItem(), 1u);
    EXPECT_TRUE(Work.contains(Dialog.frameGeometry())) << Dialog.frameGeometry().x() << " " << Dialog.frameGeometry().width();
    Dialog.ButtonLeftClick();
    Dialog.ButtonRightClick();
    EXPECT_TRUE(Work.contains(Dialog.frameGeometry())) << Dialog.frameGeometry().x() << " " << Dialog.frameGeometry().width();
    Dialog.close();
  });
  ReportInformation("Short");
}

// Only the placeholders change: runs of spaces, tabs and line ends are shown as they stand.
TEST_F(MsgDlgTest, TheTextKeepsItsSpacesTabsAndLineEnds) {
  OnShow([](TfMsgDlg& Dialog) {
    // Runs of spaces, the tab and the blank line survive, and the parameter is quoted with its two
    // spaces kept.
    EXPECT_EQ(Dialog.MemoMsg->toPlainText(), "U1:    12 V\n\tU2:  'a  b'\n\n  end");
    Dialog.close();
  });
  ReportWarning("U1:    12 V\n\tU2:  %1\n\n  end", {"a  b"});
}

TEST_F(MsgDlgTest, AReportDuringAShowingIsCountedAtOnce) {
  OnShow([](TfMsgDlg& Dialog) {
    // PanelCount shows the number of records, and a report raised during the showing brings it to
    // 2 before any answer.
    EXPECT_EQ(Dialog.PanelCount->text(), "1");
    ShowMessageDialog("Meanwhile", {}, false, mlWarning, {"OK"});
    EXPECT_EQ(Dialog.PanelCount->text(), "2");
    Dialog.close();
  });
  ReportInformation("First");
}
}  // namespace
