/*
 * Holds the program's one main-log slot and the calls that add to it only while it is set.
 */
#include "frame/LogEntry.h"

TLogger* MainLog = nullptr;

bool LogEnabled(TMessageLevel Level) { return MainLog && Level >= MainLog->LoggingLevel(); }

void MainLogAdd(const std::string& Line, TMessageLevel Level) {
  if (LogEnabled(Level)) MainLog->Add(Line, Level);
}

void SetMainLoggingLevel(TMessageLevel Level) {
  if (MainLog) MainLog->SetLoggingLevel(Level);
}
