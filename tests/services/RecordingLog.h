#pragma once
// A log that keeps its lines, installed in the main log slot for one test.

#include <string>
#include <utility>
#include <vector>

#include "base/LogEntry.h"

class TRecordingLog final : public TLogger {
public:
  TRecordingLog() { MainLog = this; }
  ~TRecordingLog() override { MainLog = nullptr; }
  void Add(const std::string& Line, TMessageLevel Level) override { Lines.emplace_back(Line, Level); }
  void Add(double, const std::string& Line, TMessageLevel Level) override { Add(Line, Level); }
  TMessageLevel LoggingLevel() const override { return Level; }
  void SetLoggingLevel(TMessageLevel NewLevel) override { Level = NewLevel; }
  TMessageLevel Level = mlDebug;
  std::vector<std::pair<std::string, TMessageLevel>> Lines;
};
