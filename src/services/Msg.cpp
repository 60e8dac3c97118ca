/*
 * Keeps every message as a record in MessageHistory and shows records through an installed
 * presenter. ShowMessageDialog reuses a remembered answer when identical questions are being
 * answered for all; otherwise it appends a record, echoes it to stderr and presents it, reading
 * the answer back from the record. It returns -1 while all messages are silenced, while no
 * presenter exists (ShowUnshownMessages shows those records later), and while the presenter is
 * already open. AnswerRecord and WithdrawQuestions set the results the presenter reads.
 * MessageDialog and the Report and Ask helpers turn button sets into captions and answers back
 * into buttons.
 */
#include "services/Msg.h"

#include <cstdio>
#include <utility>

#include "base/ErrorCode.h"
#include "base/LogEntry.h"
#include "services/MessageSounds.h"
#include "numeric/OutputFormat.h"

// A record whose Res is -1 is still unanswered; indexes into this list identify records for
// FirstUnshown, LastReused and the presenter.
std::vector<TIgnore> MessageHistory;
TIgnoreAll IgnoreAllState = iaNone;

namespace {
TMessagePresenter* Presenter = nullptr;
// The first record made while no dialog could show it (before the program's window system was
// up), or -1.
int64_t FirstUnshown = -1;

// A remembered "&Retry" is given at most this many times in a row for the same record; then the
// question is asked again, so a failure that persists cannot repeat its operation without end.
constexpr int MaxRepeatedRetries = 3;
// The record last reused and how many times in a row it was reused; ShowMessageDialog resets both
// for each new record.
int64_t LastReused = -1;
int ReuseCount = 0;

std::string EchoProgram;
TMessageLevel EchoFrom = mlNone;

void Echo(const TIgnore& Record) {
  // The level enum is ordered: only levels from EchoFrom upward are echoed; mlNone as EchoFrom
  // turns echoing off.
  if (EchoFrom == mlNone || Record.MsgType < EchoFrom || Record.MsgType == mlNone) return;
  const std::string Line = EchoLine(EchoProgram, Record) + "\n";
  std::fwrite(Line.data(), 1, Line.size(), stderr);
  std::fflush(stderr);
}

// The answer given to the record itself; the user may have paged elsewhere or answered other
// records in the same showing.
int ShowAndAnswer(size_t ActItem) {
  Presenter->Present(ActItem);
  return MessageHistory[ActItem].Res;
}

// The answer remembered for an identical question, or -1 after too many repeated retries.
int64_t RememberedRecord(const std::string& Text, bool Retry, TMessageLevel Level) {
  // Newest first, so the latest matching answer wins; parameters are not compared, so one answer
  // covers the same text with other file names.
  for (size_t i = MessageHistory.size(); i-- > 0;) {
    const TIgnore& Record = MessageHistory[i];
    if (Record.Ignore == iaNone || Record.Retry != Retry || Record.MsgType != Level || Record.Text != Text) continue;
    const bool IsRetry = Record.Res >= 0 && size_t(Record.Res) < Record.Buttons.size() &&
                         Record.Buttons[Record.Res] == DialogButtonCaption(dbRetry);
    // Example: the same retry answer reused four times in a row counts 1, 2, 3 and returns it; the
    // fourth call exceeds 3, resets the count and returns -1, so the question is asked again.
    ReuseCount = int64_t(i) == LastReused ? ReuseCount + 1 : 1;
    LastReused = int64_t(i);
    if (IsRetry && ReuseCount > MaxRepeatedRetries) {
      ReuseCount = 0;
      return -1;
    }
    return int64_t(i);
  }
  return -1;
}
}  // namespace

const std::string& DialogButtonCaption(TDialogButton Button) {
  // Indexed by TDialogButton, so this order must match the enumerators; MessageDialog maps bit b
  // of a button set to caption b.
  static const std::string Captions[DialogButtonCount] = {"OK",     "&Yes",   "Yes to &All", "&Retry", "&Ignore", "&Abort",
                                                          "&Delete", "Delete All", "&No",    "N&o to All", "Cancel"};
  return Captions[Button];
}

std::string ReplaceParams(const std::string& Text, const TStrings& Params) {
  std::string Result;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '%' && i + 1 < Text.size() && Text[i + 1] >= '1' && Text[i + 1] <= '9') {
      size_t End = i + 1;
      size_t Number = 0;
      // Digits are read while the number does not exceed the count: with two parameters "%12"
      // reads 12, finds no such parameter and is copied unchanged; with twelve it becomes the
      // twelfth, in single quotes.
      while (End < Text.size() && Text[End] >= '0' && Text[End] <= '9' && Number <= Params.size())
        Number = Number * 10 + size_t(Text[End++] - '0');
      if (Number >= 1 && Number <= Params.size()) {
        Result += "'" + Params[Number - 1] + "'";
        i = End - 1;
        continue;
      }
    }
    Result += Text[i];
  }
  return Result;
}

void EchoReportsToStandardError(const std::string& Program, TMessageLevel From) {
  EchoProgram = Program;
  EchoFrom = From;
}

std::string EchoLine(const std::string& Program, const TIgnore& Record) {
  std::string Level = MessageLevelNames(Record.MsgType);
  // Only ASCII capitals are lowered, giving "Program: level: text".
  for (char& C : Level) C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
  return Program + ": " + Level + ": " + ReplaceParams(Record.Text, Record.Param);
}

TMessagePresenter* SetMessagePresenter(TMessagePresenter* NewPresenter) {
  TMessagePresenter* Previous = Presenter;
  Presenter = NewPresenter;
  return Previous;
}

int64_t OldestUnanswered() {
  for (size_t i = 0; i < MessageHistory.size(); ++i)
    if (MessageHistory[i].Res == -1) return int64_t(i);
  return -1;
}

void WithdrawQuestions(const std::function<bool(const TIgnore& Record)>& Which) {
  for (TIgnore& Record : MessageHistory)
    if (Record.Res == -1 && Which(Record)) {
      // Withdrawn questions get no time left, so nothing waits on them.
      Record.Res = ResWithdrawn;
      Record.TimeLeft = 0;
    }
}

bool AnswerRecord(size_t Index, int Answer, bool ForAll, bool Shift) {
  TIgnore& Record = MessageHistory.at(Index);
  Record.Res = Answer;
  // Shift with "for all" silences every later message; without Shift only identical questions
  // reuse this answer. An answer not given for all leaves IgnoreAllState unchanged.
  Record.Ignore = ForAll ? (Shift ? iaAll : iaSame) : iaNone;
  if (ForAll) IgnoreAllState = Record.Ignore;
  Record.TimeLeft = 0;
  return OldestUnanswered() >= 0;
}

int ShowMessageDialog(const std::string& Text, const TStrings& Params, bool Retry, TMessageLevel Level,
                      const TStrings& Captions, uint16_t TimeLeft) {
  // Remembered answers are used only while identical questions are answered for all.
  if (IgnoreAllState == iaSame)
    if (const int64_t Remembered = RememberedRecord(Text, Retry, Level); Remembered >= 0)
      return MessageHistory[Remembered].Res;
  LastReused = -1;  // a new message breaks a row of remembered answers
  ReuseCount = 0;
  TIgnore Record;
  Record.MsgType = Level;
  Record.Retry = Retry;
  Record.Text = Text;
  Record.Param = Params;
  Record.Buttons = Captions;
  Record.DateTime = LocalNow();
  Record.TimeLeft = TimeLeft;
  Echo(Record);
  MessageHistory.push_back(std::move(Record));
  // Silenced, or reported while the dialog is open: the record waits in the history.
  if (IgnoreAllState == iaAll) return -1;
  // Only the first record made without a presenter is remembered; later ones wait in the history.
  if (!Presenter) {
    if (FirstUnshown < 0) FirstUnshown = int64_t(MessageHistory.size() - 1);
    return -1;
  }
  // An open presenter is told that a record is waiting; the caller gets -1, not an answer.
  if (Presenter->Visible()) {
    Presenter->Queued();
    return -1;
  }
  PlayMessageSound(Level);
  return ShowAndAnswer(MessageHistory.size() - 1);
}

void ShowUnshownMessages() {
  if (!Presenter || Presenter->Visible() || FirstUnshown < 0 || size_t(FirstUnshown) >= MessageHistory.size()) return;
  // Cleared, so a second call does nothing until another record is made without a presenter.
  const size_t First = size_t(std::exchange(FirstUnshown, -1));
  PlayMessageSound(MessageHistory[First].MsgType);
  Presenter->Present(First);
}

void ShowMessageHistory() {
  if (MessageHistory.empty()) {
    // This report becomes a record itself, so the dialog it opens shows the history.
    ReportInformation("No message found.");
    return;
  }
  if (Presenter && !Presenter->Visible()) Presenter->Present(MessageHistory.size() - 1);
}

TDialogButton MessageDialog(const std::string& Text, const TStrings& Params, TMessageLevel Level, TDialogButtons Buttons) {
  std::vector<TDialogButton> Offered;
  TStrings Captions;
  // Example: dbRetry and dbIgnore give Offered [Retry, Ignore]; answer 1 returns dbIgnore, and -1
  // (not shown or silenced) returns dbCancel.
  for (int b = 0; b < DialogButtonCount; ++b)
    if (Buttons & (1u << b)) {
      Offered.push_back(TDialogButton(b));
      Captions.push_back(DialogButtonCaption(TDialogButton(b)));
    }
  const int Answer = ShowMessageDialog(Text, Params, false, Level, Captions);
  return Answer >= 0 && size_t(Answer) < Offered.size() ? Offered[Answer] : dbCancel;
}

TDialogButton MessageDialog(const std::string& Text, TMessageLevel Level, TDialogButtons Buttons) {
  return MessageDialog(Text, {}, Level, Buttons);
}

void ReportMessage(TMessageLevel Level, const std::string& Text, const TStrings& Params) {
  // The log gets the text with parameters filled in; the dialog keeps text and parameters apart.
  MainLogAdd(ReplaceParams(Text, Params), Level);
  MessageDialog(Text, Params, Level, ButtonSet({dbOK}));
}

void ReportInformation(const std::string& Text) { ReportMessage(mlInformation, Text); }
void ReportWarning(const std::string& Text, const TStrings& Params) { ReportMessage(mlWarning, Text, Params); }
void ReportError(const std::string& Text, const TStrings& Params) { ReportMessage(mlError, Text, Params); }

void ReportErrorCode(int Code) {
  if (Code != 0) ReportError(ErrorCodeToText(Code));
}

void ReportException(const std::exception& Error, const std::string& SenderClass) {
  const std::string Text = SenderClass.empty() ? Error.what() : std::string(Error.what()) + " in class %1";
  // Only logged, at fatal level; no dialog is shown.
  MainLogAdd(ReplaceParams(Text, SenderClass.empty() ? TStrings{} : TStrings{SenderClass}), mlFatalError);
}

namespace {
// The file questions: the error, a line end and the quoted file name.
int FileDialog(const std::string& FileName, const std::string& ErrorText, bool Retry) {
  MainLogAdd(ErrorText + ": " + FileName, mlError);
  const TStrings Captions = Retry ? TStrings{DialogButtonCaption(dbRetry), DialogButtonCaption(dbIgnore)}
                                  : TStrings{DialogButtonCaption(dbOK)};
  // The file name goes on its own line as a quoted parameter.
  return ShowMessageDialog(ErrorText + "\n%1", {FileName}, Retry, mlError, Captions);
}
}  // namespace

void ReportIOError(const std::string& FileName, int Code) { ReportIOError(FileName, ErrorCodeToText(Code)); }
void ReportIOError(const std::string& FileName, const std::string& ErrorText) { FileDialog(FileName, ErrorText, false); }
bool AskIOErrorRetry(const std::string& FileName, int Code) { return AskIOErrorRetry(FileName, ErrorCodeToText(Code)); }
bool AskIOErrorRetry(const std::string& FileName, const std::string& ErrorText) {
  // Answer 0 is the first caption, Retry; an unshown question (-1) counts as no retry.
  return FileDialog(FileName, ErrorText, true) == 0;
}

bool AskRetry(const std::string& Text) {
  MainLogAdd(Text, mlError);
  return MessageDialog(Text, mlError, ButtonSet({dbRetry, dbIgnore})) == dbRetry;
}

TDialogButton Confirm(const std::string& Text, TDialogButtons Buttons) {
  return MessageDialog(Text, mlConfirmation, Buttons);
}
