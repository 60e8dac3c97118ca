#include "options/WatchList.h"

#include <sys/stat.h>

#include <ctime>
#include <exception>

#include "base/Hook.h"
#include "numeric/OutputFormat.h"

namespace {
std::vector<TWatchedFile> Watched;
int CheckDepth = 0;  // 0 idle, 1 a check runs, 2 one more check is due afterwards
THook<TReloadAnswer(const std::string&)> AskReload;
THook<std::string(int64_t)> WriteTimeFormat;
THook<void(const std::string&)> ReloadErrorReport;

std::string FormatWriteTime(int64_t Time) {
  if (WriteTimeFormat) return WriteTimeFormat.Call(Time);
  const time_t Seconds = time_t(Time / 1000000000);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  return FormatDateTimeText(0, 2, EncodeDate(1970, 1, 1) + double(Seconds + Local.tm_gmtoff) / 86400.0);
}
}  // namespace

TReloadQuestion SetReloadQuestion(TReloadQuestion Ask) { return AskReload.Set(std::move(Ask)); }
TWriteTimeFormat SetWriteTimeFormat(TWriteTimeFormat Format) { return WriteTimeFormat.Set(std::move(Format)); }
TReloadErrorReport SetReloadErrorReport(TReloadErrorReport Report) { return ReloadErrorReport.Set(std::move(Report)); }

int64_t FileWriteTime(const std::string& Name) {
  struct stat Info;
  if (stat(Name.c_str(), &Info) != 0) return 0;
  return int64_t(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec;
}

void WatchFile(const std::string& Name, TFileChangeEvent OnChangeEx) {
  Watched.push_back({FileWriteTime(Name), Name, false, std::move(OnChangeEx)});
}

void UnwatchFile(const std::string& Name) {
  for (auto It = Watched.begin(); It != Watched.end(); ++It)
    if (It->FileName == Name) {
      Watched.erase(It);
      return;
    }
}

const std::vector<TWatchedFile>& WatchedFiles() { return Watched; }

bool WatchedFileChanged(const std::string& Name) {
  for (const TWatchedFile& Entry : Watched)
    if (Entry.FileName == Name) {
      const int64_t Now = FileWriteTime(Name);
      return Entry.LastWriteTime != 0 && Now != 0 && Now != Entry.LastWriteTime;
    }
  return false;
}

// The question may let the list change (a save takes its file off and back on): found by name.
static void SetWatchedTime(const std::string& Name, int64_t Time) {
  for (TWatchedFile& Entry : Watched)
    if (Entry.FileName == Name) {
      Entry.LastWriteTime = Time;
      return;
    }
}

static void CheckOnce() {
  bool YesToAll = false;
  // By index: a reload handler may change the list.
  for (size_t I = 0; I < Watched.size(); ++I) {
    const int64_t Now = FileWriteTime(Watched[I].FileName);
    if (Now == 0) continue;
    if (Watched[I].LastWriteTime == 0) {
      Watched[I].LastWriteTime = Now;
      continue;
    }
    if (Now == Watched[I].LastWriteTime) continue;
    const std::string Name = Watched[I].FileName;
    const TFileChangeEvent Handler = Watched[I].OnChangeEx;
    // The change counts as offered only once it is answered: until then the file's own saves,
    // which may come while the question is shown, keep off it, and a question closed without an
    // answer comes again at the next check.
    const TReloadAnswer Answer =
        YesToAll ? raYes
                 : !AskReload ? raNo
                 : AskReload.Call(Name + "\nhas been modified " + FormatWriteTime(Now) + " outside of the application\nReload it?");
    if (Answer == raUnanswered) continue;
    SetWatchedTime(Name, Now);
    if (Answer == raNoToAll) return;
    if (Answer == raNo) continue;
    if (Answer == raYesToAll) YesToAll = true;
    try {
      if (Handler) Handler(Name);
    } catch (const std::exception& Error) {
      if (ReloadErrorReport) ReloadErrorReport(Error.what());
    }
  }
}

void CheckWatchedFiles() {
  if (CheckDepth > 0) {
    CheckDepth = 2;
    return;
  }
  do {
    CheckDepth = 1;
    CheckOnce();
  } while (CheckDepth == 2);
  CheckDepth = 0;
}
