#pragma once
// The entry points through which every part logs. The main log fills the slot at start-up; until
// then (and in tests that install nothing) adding a line does nothing.

#include <string>

#include "frame/MessageLevel.h"

class TLogSink {
public:
  virtual ~TLogSink() = default;
  virtual void Add(const std::string& Line, TMessageLevel Level) = 0;
  virtual TMessageLevel LoggingLevel() const = 0;
  virtual void SetLoggingLevel(TMessageLevel Level) = 0;
};

extern TLogSink* MainLog;

// True when the slot holds a log and Level is at least its logging level.
bool LogEnabled(TMessageLevel Level);
void MainLogAdd(const std::string& Line, TMessageLevel Level);
// Sets the logging level of the log in the slot; without one there is nothing to set.
void SetMainLoggingLevel(TMessageLevel Level);
