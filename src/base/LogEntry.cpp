#include "base/LogEntry.h"

#include <utility>
#include <vector>

TLogger* MainLog = nullptr;

namespace {
// What the start-up says before the main log exists (the folders, the instance guard), kept
// for it; once a log has been seen, lines without one are dropped again.
constexpr size_t MaxEarlyLines = 100;
std::vector<std::pair<std::string, TMessageLevel>> EarlyLines;
bool LogSeen = false;
}  // namespace

bool LogEnabled(TMessageLevel Level) { return MainLog && Level >= MainLog->LoggingLevel(); }

void MainLogAdd(const std::string& Line, TMessageLevel Level) {
  if (MainLog) LogSeen = true;
  if (LogEnabled(Level))
    MainLog->Add(Line, Level);
  else if (!MainLog && !LogSeen && EarlyLines.size() < MaxEarlyLines)
    EarlyLines.emplace_back(Line, Level);
}

void LogEarlyLines() {
  if (!MainLog) return;
  LogSeen = true;
  for (const auto& [Line, Level] : std::exchange(EarlyLines, {})) MainLogAdd(Line, Level);
}

void SetMainLoggingLevel(TMessageLevel Level) {
  if (MainLog) MainLog->SetLoggingLevel(Level);
}
