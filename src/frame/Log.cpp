#include "frame/Log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "frame/Files.h"
#include "frame/ProjectInfo.h"
#include "frame/TextEscape.h"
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
  OpenFile(FileName);
  if (!FFile.Opened()) return;  // the program runs on without a log
  RotateWhenTooLarge();
  WriteAtTheEnd();
  if (FFile.Opened() && FFile.FileSize() == 0) WriteText(LogHeader + "\r\n");
  Add("Started Version " + ProjectInfo(piFileVersion), mlInformation);
}

TLog::~TLog() {
  if (MainLog == this) MainLog = nullptr;
  Add("Finished", mlInformation);
  Flush();
  if (FFile.Opened()) FFile.Close(true, false);
}

// A name that cannot be opened (the user ignored the question) gives way to the next:
// Lintavo.log, Lintavo1.log, Lintavo12.log, Lintavo123.log ...
void TLog::OpenFile(const std::string& FileName) {
  FFileName = FileName;
  for (int Attempt = 1; Attempt <= NameAttempts; ++Attempt) {
    if (FFile.Open(FFileName, fmAppend, FileFlagSequentialScan)) return;
    if (Attempt < NameAttempts) FFileName = AddAfterName(FFileName, std::to_string(Attempt));
  }
}

// The log is renamed with the date of its last line, unless that name is taken: a log that grows
// beyond the limit twice in a day keeps growing rather than replace the day's earlier one.
void TLog::RotateWhenTooLarge() {
  if (FFile.FileSize() <= LogRotationSize) return;
  FFile.Close(false, false);  // nothing was written: the file keeps the time of its last line
  const std::string Dated =
      DelFileExt(FFileName) + "_" + FormatDateText(0, std::floor(GetFileModified(FFileName))) + ExtractFileExt(FFileName);
  if (!FileExists(Dated) && !DirectoryExists(Dated)) RenameFileEx(FFileName, Dated);
  FFile.Open(FFileName, fmAppend, FileFlagSequentialScan);
}

// Another run of the program may write into the same file meanwhile. The file keeps writing where
// this run last wrote; with O_APPEND every write goes to the end the file has at that moment
// (Linux appends so even for writes at a position), and no run overwrites the other's lines.
void TLog::WriteAtTheEnd() {
  if (!FFile.Opened()) return;
  const int Flags = fcntl(FFile.Handle(), F_GETFL);
  if (Flags != -1) fcntl(FFile.Handle(), F_SETFL, Flags | O_APPEND);
}

void TLog::Add(const std::string& Line, TMessageLevel Level) { Add(LocalNow(), Line, Level); }

void TLog::Add(double LogTime, const std::string& Line, TMessageLevel Level) {
  if (Level < FLoggingLevel) return;
  WriteText(FormatLogLine(LogTime, Line, Level));
}

void TLog::WriteText(const std::string& Text) {
  if (Text.empty() || !FFile.Opened()) return;
  if (!FDirectWrite) {
    FData += Text;
    return;
  }
  // One write for each line, so that the log is complete up to its last event should the
  // program be killed. The file layer's own lines about this write are not logged.
  const TMainLogDetached Detached;
  FFile.BlockWrite(Text.data(), int64_t(Text.size()));
}

bool TLog::Flush() {
  if (!FFile.Opened()) return false;
  const TMainLogDetached Detached;
  const bool Written = FFile.WriteNoConversion(FData);  // the lines are UTF-8 already
  FData.clear();
  return FFile.FlushFileBuffers() && Written;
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
  CreateDirs(ExtractFilePath(MainLogFileName));
  TakeOverOldLog(ExeDir + ProjectInfo(piInternalName) + ".log", MainLogFileName);
  auto Log = std::make_unique<TLog>(MainLogFileName, mlInformation, true);
  MainLog = Log.get();
  return Log;
}
