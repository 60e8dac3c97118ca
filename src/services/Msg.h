#pragma once
// Every report the program gives its user: logged first, then shown in the message dialog, which
// keeps the history of the run, can remember an answer for later identical questions ("Use
// Answer for All") and can silence every further dialog ("Never Show").

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

#include "base/MessageLevel.h"

enum TDialogButton { dbOK, dbYes, dbYesToAll, dbRetry, dbIgnore, dbAbort, dbDelete, dbDeleteAll, dbNo, dbNoToAll, dbCancel };
inline constexpr int DialogButtonCount = 11;
using TDialogButtons = uint32_t;  // bit n = button n
constexpr TDialogButtons ButtonSet(std::initializer_list<TDialogButton> Buttons) {
  TDialogButtons Set = 0;
  for (TDialogButton Button : Buttons) Set |= 1u << Button;
  return Set;
}
const std::string& DialogButtonCaption(TDialogButton Button);

enum TIgnoreAll { iaNone, iaSame, iaAll };

using TStrings = std::vector<std::string>;

struct TIgnore {
  TMessageLevel MsgType = mlInformation;
  bool Retry = false;
  TIgnoreAll Ignore = iaNone;
  uint8_t Reserved = 0;
  std::string Text;  // with its %n placeholders
  TStrings Param;
  int32_t Res = -1;  // index into Buttons; -1 while unanswered, ResWithdrawn when withdrawn
  TStrings Buttons;
  double DateTime = 0;
  uint16_t TimeLeft = 15;  // seconds without activity before the dialog closes; 0 never
};

extern std::vector<TIgnore> MessageHistory;
extern TIgnoreAll IgnoreAllState;

inline constexpr uint16_t MessageTimeLeft = 15;

// %1, %2 ... become the parameters in single quotes; placeholders without a parameter stay.
std::string ReplaceParams(const std::string& Text, const TStrings& Params);

// Writes every report of level From or above to standard error as well, as
// "Program: error: text" (one line a report, its line breaks kept), so that a terminal, a script
// or a service's journal sees what the dialog shows; mlNone turns it off.
void EchoReportsToStandardError(const std::string& Program, TMessageLevel From);
// The line a report is echoed as, without the line end.
std::string EchoLine(const std::string& Program, const TIgnore& Record);
void ReportMessage(TMessageLevel Level, const std::string& Text, const TStrings& Params = {});
void ReportInformation(const std::string& Text);
void ReportWarning(const std::string& Text, const TStrings& Params = {});
void ReportError(const std::string& Text, const TStrings& Params = {});
void ReportErrorCode(int Code);
// Logged at the fatal level only; a sender's class name is added as "in class %1".
void ReportException(const std::exception& Error, const std::string& SenderClass = {});
void ReportIOError(const std::string& FileName, int Code);
void ReportIOError(const std::string& FileName, const std::string& ErrorText);
bool AskIOErrorRetry(const std::string& FileName, int Code);
bool AskIOErrorRetry(const std::string& FileName, const std::string& ErrorText);
bool AskRetry(const std::string& Text);
TDialogButton Confirm(const std::string& Text, TDialogButtons Buttons);
TDialogButton MessageDialog(const std::string& Text, const TStrings& Params, TMessageLevel Level, TDialogButtons Buttons);
TDialogButton MessageDialog(const std::string& Text, TMessageLevel Level, TDialogButtons Buttons);

// The core: the answer memory, the history record, then the dialog. Returns the index of the
// chosen caption, or -1.
int ShowMessageDialog(const std::string& Text, const TStrings& Params, bool Retry, TMessageLevel Level,
                      const TStrings& Captions, uint16_t TimeLeft = MessageTimeLeft);
// Shows the records made before a dialog could be shown (from the first of them on); once.
void ShowUnshownMessages();
// "View Messages...": the dialog on the newest record.
void ShowMessageHistory();

// The dialog as the core sees it: shows the history from a record and returns when it closes.
// The window installs it; without one, nothing is shown and nothing is answered. A question's
// answer is the one stored in its own record, whatever record the dialog shows when it closes.
class TMessagePresenter {
public:
  virtual ~TMessagePresenter() = default;
  virtual bool Visible() const = 0;
  virtual void Present(size_t ActItem) = 0;
  // A record was added while the dialog is shown; it waits there to be answered.
  virtual void Queued() {}
};
TMessagePresenter* SetMessagePresenter(TMessagePresenter* Presenter);

// What answering a shown record does: stores the answer and the "for all" choice; true when
// unanswered records remain (the dialog then shows the oldest of them).
bool AnswerRecord(size_t Index, int Answer, bool ForAll, bool Shift);
// The oldest unanswered record, or -1.
int64_t OldestUnanswered();
// A question withdrawn unanswered: it waits no more, and its buttons are off.
inline constexpr int32_t ResWithdrawn = -2;
// Withdraws every unanswered record that Which selects (a question that a newer one replaces).
void WithdrawQuestions(const std::function<bool(const TIgnore& Record)>& Which);
