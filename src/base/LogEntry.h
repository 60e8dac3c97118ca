#pragma once
// The entry points through which every part logs. The main log fills the slot at start-up; the
// lines added before are kept for it.

#include <string>

#include "base/MessageLevel.h"

// A log: lines below its logging level are dropped.
class TLogger {
public:
  virtual ~TLogger() = default;
  // A line at the present time.
  virtual void Add(const std::string& Line, TMessageLevel Level) = 0;
  // LogTime is a local date-time value (days since 1899-12-30).
  virtual void Add(double LogTime, const std::string& Line, TMessageLevel Level) = 0;
  virtual TMessageLevel LoggingLevel() const = 0;
  virtual void SetLoggingLevel(TMessageLevel Level) = 0;
};

extern TLogger* MainLog;

// True when the slot holds a log and Level is at least its logging level.
bool LogEnabled(TMessageLevel Level);
// Before the first log exists (the program's start) the lines are kept for it.
void MainLogAdd(const std::string& Line, TMessageLevel Level);
// Adds the lines kept from before the log to the log now in the slot.
void LogEarlyLines();
// Sets the logging level of the log in the slot; without one there is nothing to set.
void SetMainLoggingLevel(TMessageLevel Level);
