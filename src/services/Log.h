#pragma once
// The program's log: a UTF-8 text file with one line per event, local date and time with
// milliseconds, the first letter of the level and the message on one line (escaped), separated
// by tabs, under the header ";Local Date Time<TAB>Type<TAB>Message". Every run adds
// "Started Version ..." and, at its end, "Finished". A log grown beyond 4 MiB is renamed at the
// next start to its name with the date of its last line ("Lintavo_2026-12-15.log") and a new one
// begins; a dated name that exists already is never replaced.

#include <cstdint>
#include <memory>
#include <string>

#include "base/LogEntry.h"

inline constexpr int64_t LogRotationSize = 4194304;  // a larger log is renamed at the next start
inline const std::string LogHeader = ";Local Date Time\tType\tMessage";

class TLog final : public TLogger {
public:
  // Opens FileName for appending (other names when it cannot be opened: "Lintavo1.log",
  // "Lintavo12.log" ..., nine names in all), renames it when it is too large, and adds the start
  // line. DirectWrite: every line goes to the file at once; otherwise lines collect until Flush.
  // The log never asks and never waits: a log that cannot be written is reported once (a
  // message and a line on stderr), and the program runs on without it.
  TLog(const std::string& FileName, TMessageLevel LogLevel, bool DirectWrite);
  // Adds "Finished", writes what is collected and closes the file.
  ~TLog() override;
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  void Add(const std::string& Line, TMessageLevel Level) override;
  void Add(double LogTime, const std::string& Line, TMessageLevel Level) override;
  TMessageLevel LoggingLevel() const override { return FLoggingLevel; }
  void SetLoggingLevel(TMessageLevel Level) override { FLoggingLevel = Level; }
  // Writes the collected lines and flushes the file to the disk.
  bool Flush();

  // The name of the file actually opened.
  const std::string& FileName() const { return FFileName; }
  // False once the log has given up writing (or never could open a file).
  bool Writing() const { return FHandle >= 0; }

private:
  bool OpenFile(const std::string& FileName);
  void RotateWhenTooLarge();
  void WriteHeaderOnce();
  // Appends whole lines in one write; a write that fails leaves no part of them behind.
  bool Append(const std::string& Text);
  void GiveUp(int Code);

  std::string FData;
  std::string FFileName;
  std::string FLateNote;  // a warning about the opening, for the log's first line at its level
  int FHandle = -1;
  bool FDirectWrite;
  bool FClosing = false;
  TMessageLevel FLoggingLevel;
};

// One event line: "2011-01-17 22:02:04.123<TAB>I<TAB>Message<CR><LF>".
std::string FormatLogLine(double LogTime, const std::string& Line, TMessageLevel Level);

// Start-up: creates the folder of MainLogFileName, takes over a log of an old version that lies
// beside the program, and creates the main log at Information level, writing directly. The log
// is in MainLog until it is freed; the caller owns it and frees it last of all.
std::unique_ptr<TLog> InitMainLog();
