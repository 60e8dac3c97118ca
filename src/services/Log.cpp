#include "services/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "base/ErrorCode.h"
#include "services/File.h"
#include "services/Files.h"
#include "services/Msg.h"
#include "services/ProjectInfo.h"
#include "services/TextEscape.h"
#include "numeric/OutputFormat.h"

namespace {
constexpr int NameAttempts = 9;
constexpr double MsPerDay = 86400000.0;
}  // namespace

std::string FormatLogLine(double LogTime, const std::string& Line, TMessageLevel Level) {
  // Whole milliseconds first, so that 23:59:59.9996 is the next day's 00:00:00.000 rather than
  // its own day's 24:00:00.000.
  const double Time = std::round(LogTime * MsPerDay) / MsPerDay;
  // Valid UTF-8 only: a file name may hold bytes of another encoding.
  return FormatDateTimeText(3, 0, Time) + "\t" + MessageLevelNames(Level)[0] + "\t" +
         EscapeInvalidUtf8(EscapeText(Line, true)) + "\r\n";
}

TLog::TLog(const std::string& FileName, TMessageLevel LogLevel, bool DirectWrite)
    : FDirectWrite(DirectWrite), FLoggingLevel(LogLevel) {
  if (!OpenFile(FileName)) return;  // the program runs on without a log
  RotateWhenTooLarge();
  WriteHeaderOnce();
  Add("Started Version " + ProjectInfo(piFileVersion), mlInformation);
}

TLog::~TLog() {
  if (MainLog == this) MainLog = nullptr;
  FClosing = true;
  Add("Finished", mlInformation);
  Flush();
  if (FHandle >= 0) close(FHandle);
}

namespace {
// Opens a log for appending: every write goes to the end the file has at that moment, so that
// two runs writing one log never overwrite each other's lines. Never waits: a named pipe in
// its place is refused rather than waited on. -1 with errno set when it cannot be opened.
int OpenForAppending(const std::string& Name) {
  const int Handle = open(Name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (Handle < 0) return -1;
  struct stat Info;
  if (fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode)) {
    close(Handle);
    errno = EINVAL;
    return -1;
  }
  fcntl(Handle, F_SETFL, fcntl(Handle, F_GETFL) & ~O_NONBLOCK);
  return Handle;
}

int64_t SizeOf(int Handle) {
  struct stat Info;
  return fstat(Handle, &Info) == 0 ? int64_t(Info.st_size) : -1;
}

// An exclusive lock of the log file for the moment of its first write, so that two runs that
// create it at once write its header once. A run that holds it longer (one stopped meanwhile)
// is not waited for beyond a second.
class TBriefLock {
public:
  explicit TBriefLock(int Handle) : FHandle(Handle) {
    for (int Attempt = 0; Attempt < 1000 && !FLocked; ++Attempt) {
      FLocked = flock(FHandle, LOCK_EX | LOCK_NB) == 0;
      if (!FLocked) usleep(1000);
    }
  }
  ~TBriefLock() {
    if (FLocked) flock(FHandle, LOCK_UN);
  }
  TBriefLock(const TBriefLock&) = delete;
  TBriefLock& operator=(const TBriefLock&) = delete;

private:
  int FHandle;
  bool FLocked = false;
};
}  // namespace

// A name that cannot be opened gives way to the next, without a question: Lintavo.log,
// Lintavo1.log, Lintavo12.log, Lintavo123.log ... The log that is used tells why.
bool TLog::OpenFile(const std::string& FileName) {
  FFileName = FileName;
  int FirstError = 0;
  for (int Attempt = 1; Attempt <= NameAttempts; ++Attempt) {
    FHandle = OpenForAppending(FFileName);
    if (FHandle >= 0) break;
    if (FirstError == 0) FirstError = errno;
    if (Attempt < NameAttempts) FFileName = AddAfterName(FFileName, std::to_string(Attempt));
  }
  if (FHandle < 0) {
    FFileName = FileName;
    GiveUp(FirstError);
    return false;
  }
  if (FirstError != 0)
    FLateNote = "The log " + FileName + " cannot be written (" + ErrorCodeToText(FirstError) + "); this run logs to " +
                FFileName + ".";
  return true;
}

// The log is renamed with the date of its last line, unless that name is taken: a log that grows
// beyond the limit twice in a day keeps growing rather than replace the day's earlier one. A
// rename that fails leaves the log growing too; it asks nothing.
void TLog::RotateWhenTooLarge() {
  if (SizeOf(FHandle) <= LogRotationSize) return;
  const std::string Dated =
      DelFileExt(FFileName) + "_" + FormatDateText(0, std::floor(GetFileModified(FFileName))) + ExtractFileExt(FFileName);
  struct stat Info;
  if (lstat(Dated.c_str(), &Info) == 0) return;
  if (rename(FFileName.c_str(), Dated.c_str()) != 0) {
    FLateNote = "The log " + FFileName + " cannot be renamed to " + Dated + " (" + ErrorCodeToText(errno) + ").";
    return;
  }
  const int Fresh = OpenForAppending(FFileName);
  if (Fresh < 0) return;  // the renamed file takes this run's lines
  close(FHandle);
  FHandle = Fresh;
}

void TLog::WriteHeaderOnce() {
  const TBriefLock Lock(FHandle);
  const int64_t Size = SizeOf(FHandle);
  const std::string Mark = "\xEF\xBB\xBF";
  // A file that holds only the byte-order mark has no header yet either. The log is open for
  // writing only: the mark is read through a handle of its own.
  bool OnlyMark = false;
  if (Size == int64_t(Mark.size())) {
    std::string Begun(Mark.size(), '\0');
    const int Reading = open(FFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    OnlyMark = Reading >= 0 && pread(Reading, Begun.data(), Begun.size(), 0) == ssize_t(Mark.size()) && Begun == Mark;
    if (Reading >= 0) close(Reading);
  }
  if (Size == 0 || OnlyMark) Append((OnlyMark ? "" : Mark) + LogHeader + "\r\n");
}

void TLog::Add(const std::string& Line, TMessageLevel Level) { Add(LocalNow(), Line, Level); }

void TLog::Add(double LogTime, const std::string& Line, TMessageLevel Level) {
  if (Level < FLoggingLevel || FHandle < 0) return;
  if (!FLateNote.empty()) {
    const std::string Note = std::move(FLateNote);
    FLateNote.clear();
    Add(LogTime, Note, mlWarning);
  }
  const std::string Text = FormatLogLine(LogTime, Line, Level);
  if (FDirectWrite)
    Append(Text);  // one write for each line: the log is complete up to its last event
  else
    FData += Text;
}

bool TLog::Append(const std::string& Text) {
  if (FHandle < 0) return false;
  size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t Step = write(FHandle, Text.data() + Done, Text.size() - Done);
    if (Step > 0) {
      Done += size_t(Step);
      continue;
    }
    if (Step < 0 && errno == EINTR) continue;
    const int Code = Step < 0 ? errno : ENOSPC;
    // The part that was written goes again: the file ends after the last whole line.
    if (Done > 0) {
      const off_t End = lseek(FHandle, 0, SEEK_CUR);
      if (End >= off_t(Done) && ftruncate(FHandle, End - off_t(Done)) != 0) {
        // Nothing more can be done: the line stays cut.
      }
    }
    GiveUp(Code);
    return false;
  }
  return true;
}

bool TLog::Flush() {
  if (FHandle < 0) return false;
  const std::string Data = std::move(FData);
  FData.clear();
  if (!Data.empty() && !Append(Data)) return false;
  if (fsync(FHandle) != 0 && errno != EINVAL && errno != EROFS) {
    GiveUp(errno);
    return false;
  }
  return true;
}

// Once: the file is closed, the user is told in one message (while the window is there) and on
// stderr, and every later line is dropped.
void TLog::GiveUp(int Code) {
  if (FHandle >= 0) close(FHandle);
  FHandle = -1;
  FData.clear();
  const std::string Text = "The log %1 cannot be written (%2); the program runs on without it.";
  const TStrings Params = {FFileName, ErrorCodeToText(Code)};
  std::fprintf(stderr, "%s: %s\n", ProjectInfo(piInternalName).c_str(), ReplaceParams(Text, Params).c_str());
  if (!FClosing) ReportWarning(Text, Params);
}

namespace {
std::vector<std::u16string> SplitLines(const std::u16string& Text) {
  std::vector<std::u16string> Lines;
  size_t Start = 0;
  while (Start < Text.size()) {
    const size_t End = std::min(Text.find_first_of(u"\r\n", Start), Text.size());
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + (Text.compare(End, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return Lines;
}

// Lines of the older layout, "Message<TAB>Date Time", in the current one at Information level.
// Its messages were "S" for a start and "F" for an end.
std::u16string ConvertOldLogLines(const std::u16string& Text) {
  std::u16string Converted;
  for (const std::u16string& Line : SplitLines(Text)) {
    if (Line.empty()) continue;
    const size_t Tab = Line.find(u'\t');
    std::u16string Message = Line.substr(0, Tab);
    const std::u16string Time = Tab == std::u16string::npos ? u"" : Line.substr(Tab + 1);
    if (Message == u"S") Message = u"Started";
    if (Message == u"F") Message = u"Finished";
    Converted += Time + u"\tI\t" + Message + u"\r\n";
  }
  return Converted;
}

std::u16string WithoutHeader(const std::u16string& Text) {
  if (Text.empty() || Text[0] != u';') return Text;
  const size_t End = Text.find(u'\n');
  return End == std::u16string::npos ? u"" : Text.substr(End + 1);
}

// A log of an older version lies beside the program: its lines move into the log of today.
// Should that log exist already, they are added to its end, so that neither loses a line.
void TakeOverOldLog(const std::string& OldName, const std::string& NewName) {
  std::u16string Text;
  if (!FileExists(OldName) || !ReadStringFromFile(OldName, Text)) return;
  const bool OldLayout = !Text.empty() && Text[0] != u';';
  struct stat Current;
  if (stat(NewName.c_str(), &Current) == 0 && S_ISREG(Current.st_mode) && Current.st_size > 0) {
    const std::u16string Lines = OldLayout ? ConvertOldLogLines(Text) : WithoutHeader(Text);
    if (Lines.empty() || WriteStringToFile(NewName, Lines, true, fcUTF8)) DeleteFileEx(OldName);
  } else if (OldLayout) {
    const std::u16string Header(LogHeader.begin(), LogHeader.end());
    if (WriteStringToFile(NewName, Header + u"\r\n" + ConvertOldLogLines(Text), false, fcUTF8)) DeleteFileEx(OldName);
  } else {
    RenameFileEx(OldName, NewName);
  }
}
}  // namespace

std::unique_ptr<TLog> InitMainLog() {
  // One level, without a question: a folder that cannot be made is told once, as a log that
  // cannot be written.
  mkdir(ExtractFilePath(MainLogFileName).c_str(), 0777);
  TakeOverOldLog(ExeDir + ProjectInfo(piInternalName) + ".log", MainLogFileName);
  auto Log = std::make_unique<TLog>(MainLogFileName, mlInformation, true);
  MainLog = Log.get();
  return Log;
}
