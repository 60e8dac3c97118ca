#pragma once
// What the subcommands that work on a port share: the user's options file, read and never
// written; the device opened and the port selected; the circuit of the simulated bench wired;
// the settings of the main window's fields, from --set, else the options file, else the field's
// starting text.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "instruments/FieldSettings.h"
#include "port/BenchCircuits.h"

class TDIniFile;

// The options every subcommand on a device takes: --device, --port, --set, --bench, --realtime.
std::vector<TOptionRule> DeviceOptionRules();

class TWorkbench {
public:
  // Reads the options file and checks the options given: a name that --set or --bench does not
  // know, a value a field refuses or a --port outside 1 to 4 raise EUsageError.
  explicit TWorkbench(const TCommandLine& Line);
  ~TWorkbench();
  // Opens the device (--device, else the one the window uses) on the port (--port, else the
  // window's) and, on the simulated bench, wires Setup; raises ERunFailure when it does not open.
  void Open(TBenchSetup Setup);
  // A field's value as the window would read it; a stored text it refuses raises ERunFailure.
  long double Field(const TFieldSetting& Setting) const;
  // A field that a subcommand's own option may give (--frequency, --clock): its value when given
  // (a refused text raises EUsageError), else Field(Setting).
  long double OptionOrField(const TCommandLine& Line, const std::string& Option, const TFieldSetting& Setting) const;
  // An [Options] value as stored, else Default.
  std::string Stored(const std::string& Key, const std::string& Default) const;
  bool Simulated() const;

private:
  std::unique_ptr<TDIniFile> FIni;
  std::vector<std::pair<const TFieldSetting*, std::string>> FGiven;  // --set, in order
  std::string FDevice;
  int FPort = 0;  // 0 to 3
  bool FOpened = false;
};

// Ctrl+C and SIGTERM: the first asks the running instrument to stop (the program then ends in
// order, files written); a second one ends the program at once.
void InstallInterruptHandlers();
bool Interrupted();

// A number given on the command line takes "." as its decimal separator whatever the locale; a ","
// raises EUsageError, since number entry would take it for a thousands separator ("2,5" as 25).
// What names the argument in the message.
void CheckNumberArgument(const std::string& What, const std::string& Text);
// A field's value given on the command line; a text the field refuses raises EUsageError.
long double GivenFieldValue(const TFieldSetting& Setting, const std::string& What, const std::string& Text);

// A number of seconds given to an option (number entry, "." decimal separator), above 0, or 0 too
// where ZeroAllowed.
long double SecondsOption(const std::string& Name, const std::string& Text, bool ZeroAllowed = false);

// A line on standard error that tells a waiting user how far a run is, once it has taken a
// second; only when standard error is a terminal. Cleared when it goes.
class TProgressLine {
public:
  TProgressLine();
  ~TProgressLine();
  void Show(const std::string& Text);
  // Takes the line away, before results go to a terminal that standard error shares.
  void Clear();

private:
  bool FTerminal;
  int64_t FStartNs;
  bool FShown = false;
};
