// probe: the logic probe's capture for a time or until Ctrl+C, written as a recording file in the
// forms of the viewer, or printed as one row a change.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/Commands.h"
#include "cli/ResultTable.h"
#include "cli/RunWindow.h"
#include "services/Files.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"

namespace {
// The file the recording goes to, checked before the capture so that a long capture is not lost
// to a name that cannot be written. A name without a folder is in the current folder, as for
// every command-line program (the file layer would take the program's folder).
std::string OutputFile(const std::string& Name) {
  if (Name.empty()) return Name;
  std::string Ext = ExtractFileExt(Name);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  if (Ext != ".dat" && Ext != ".txt" && Ext != ".vcd")
    throw EUsageError("--output: '" + Name + "' ends in none of .dat, .txt, .vcd, which name the forms written");
  const std::string Path = Name[0] == '/' ? Name : WorkDir + Name;
  const std::string Folder = Path.substr(0, Path.rfind('/') + 1);
  if (access(Folder.c_str(), W_OK | X_OK) != 0)
    throw ERunFailure("the recording cannot be written to " + Path + ": " + std::strerror(errno));
  return Path;
}

int RunProbe(const TCommandLine& Line) {
  if (!Line.Operands().empty()) throw EUsageError("probe takes no operand");
  const long double Seconds = Line.Has("duration") ? SecondsOption("duration", Line.Value("duration")) : 0;
  const std::string Output = OutputFile(Line.Value("output"));
  const TOutputFormat Format = OutputFormatFrom(Line.Value("format", "csv"));
  TWorkbench Bench(Line);
  Bench.Open(TBenchSetup::ProbeSources);
  SetRunLookRate();
  ProbeRunning = true;
  TRunWindow Window(ProbeRunning, Seconds, [] { return "probe: " + std::to_string(ProbeRecordCount) + " changes"; });
  const TProbeRun Run = RunProbeCapture(Window);
  Window.EndProgress();
  ProbeRunning = false;
  if (Run.StoreFull)
    std::fprintf(stderr, "lintavo-cli: warning: the probe store cannot hold more than %d records; the capture ended there.\n",
                 ProbeRecordCount);
  if (!Output.empty()) return SaveProbeFile(Output) ? 0 : 1;  // failures are reported
  TResultTable Table(Format, {{"t", "s"}, {"DCD", ""}, {"RI", ""}, {"DSR", ""}, {"CTS", ""}});
  for (int32_t i = 0; i < ProbeRecordCount; ++i) {
    const TStat& Record = ProbeRecords[size_t(i)];
    std::vector<TCell> Row = {std::optional<long double>(TicksToSeconds(Record.Tim - ProbeRecords[0].Tim))};
    for (uint8_t Level : Record.Inp) Row.push_back(std::optional<long double>(Level));
    Table.Row(Row);
  }
  return 0;
}
}  // namespace

TCommand ProbeCommand() {
  return {"probe", "",
          "Records every change of DCD, RI, DSR and CTS for a time, or until Ctrl+C, as the Probe tab does.",
          Joined({{"duration", 't', true, "SECONDS", "capture for this long (default: until Ctrl+C)"},
                  {"output", 'o', true, "FILE", "write the recording: .dat (read back by lintavo), .txt, .vcd"},
                  FormatOptionRule()},
                 DeviceOptionRules()),
          RunProbe,
          "Without --output the changes are printed: the time from the first change [s] and the levels of\n"
          "DCD, RI, DSR and CTS after it. Ctrl+C (or SIGTERM) ends the capture; the recording is still written\n"
          "and the exit code is 0.\n"};
}
