#pragma once
// The message dialog: one record of the message history at a time, with paging, the countdown
// that closes it after 15 s without activity, the answer buttons, "Use Answer for All" (with
// Shift: "Never Show") and "Close Program" (with Shift: "Terminate").

#include <QDialog>
#include <QMargins>
#include <QVector>

#include "services/Msg.h"

class QLabel;
class QTextEdit;
class QTimer;
class QFrame;
class TDButton;
class TDEdit;
class TDLabel;

class TfMsgDlg : public QDialog {
  Q_OBJECT
public:
  explicit TfMsgDlg(QWidget* Parent = nullptr);

  QFrame* Bevel1;
  TDLabel* LabelMessage;
  TDButton* ButtonLeft;
  TDButton* ButtonRight;
  TDEdit* EditIndex;
  TDLabel* LabelX;
  TDEdit* PanelCount;
  TDButton* ButtonExit;
  TDButton* ButtonAll;
  QLabel* Image;
  TDLabel* LabelTimeLeft;
  TDLabel* PanelTimeLeft;
  TDLabel* LabelCreated;
  TDLabel* PanelCreated;
  QTextEdit* MemoMsg;
  QTimer* Timer1;

  size_t ActItem() const { return FActItem; }
  void ShowRecord(size_t Index);
  const QVector<TDButton*>& AnswerButtons() const { return FButtons; }
  bool ShiftDown() const { return FShiftDown; }
  void SetShiftDown(bool Down);
  // Starts the countdown for a new showing.
  void StartCountdown();
  // The countdown's tick: shows the time left and closes the dialog when it has run out.
  void Timer1Timer();
  // Milliseconds since the last activity; tests move the activity back.
  void SetIdleFor(qint64 Milliseconds);
  // The number of records, also while the history grows during a showing.
  void ShowCount();
  // The window frame that the last layout kept room for on the work area.
  QMargins AssumedFrame() const { return FFrame; }

  void ButtonLeftClick();
  void ButtonRightClick();
  void EditIndexChange();
  void ButtonExitClick();
  void AnswerClick(int Index);

  // The rich text of a record: parameters quoted, bold and coloured.
  static QString MessageHtml(const TIgnore& Record, const QColor& TextColour);
  static QColor ParameterColour(int Index, const QColor& TextColour);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  void Activity();
  // The default answer takes the keyboard, so Enter and Space answer.
  void FocusFirstAnswer();
  void SetUpButtons(const TIgnore& Record);
  // Where Count answer buttons go in a dialog Width wide, their first row at Top.
  QVector<QRect> ButtonPlaces(qsizetype Count, int Width, int Top) const;
  QMargins ExpectedFrame() const;
  void LayoutRecord(const TIgnore& Record);
  // Moves a shown dialog back as far as needed to keep it with its frame on the work area.
  void KeepOnWorkArea(const QRect& Work);
  qint64 RemainingMs() const;

  size_t FActItem = 0;
  bool FShiftDown = false;
  QVector<TDButton*> FButtons;
  uint32_t FActivityTick = 0;  // the program clock's tick count at the last activity
  QMargins FFrame;
};

// Installs the dialog as the way the reports are shown. Runner shows it and returns once it is
// closed; the default runs it modally. Tests pass a runner that answers without a person.
using TMessageDialogRunner = std::function<void(TfMsgDlg& Dialog)>;
void InstallMessageDialog();
TMessageDialogRunner SetMessageDialogRunner(TMessageDialogRunner Runner);
// What "Terminate" does; by default the process ends at once with exit code 1.
std::function<void()> SetTerminateHandler(std::function<void()> Handler);
// The program's main window, which "Close Program" asks to close.
void SetProgramMainWindow(QWidget* Main);
QWidget* ProgramMainWindow();
