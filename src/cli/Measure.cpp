// measure: Get R, Get C, Get U, Get H and Get F as the main window's tabs run them, one result
// row a run.

#include <cmath>
#include <functional>
#include <thread>

#include "cli/Commands.h"
#include "cli/ResultTable.h"
#include "cli/Workbench.h"
#include "instruments/Generator.h"
#include "instruments/Measurements.h"
#include "numeric/DParser.h"
#include "clock/Clock.h"
#include "port/RS232.h"

namespace {
// One subcommand of measure. Setup is opened before the first run. Columns must match the cells
// Run returns in count and order: CSV prints every cell, while JSON stops at the shorter of the
// two lists.
struct TMeasurement {
  std::string Name;
  TBenchSetup Setup;
  std::vector<TColumn> Columns;
  // One run; the row of its results.
  std::function<std::vector<TCell>(const TWorkbench& Bench)> Run;
};

using TValue = std::optional<long double>;

std::vector<TCell> GetR(const TWorkbench& Bench) {
  const long double U = Bench.Field(FieldRU), C = Bench.Field(FieldRC);
  // The line voltages are globals set from the fields. LineHighVoltage is passed to
  // ResistanceFromTime below.
  LineHighVoltage = Bench.Field(FieldUP);
  LineLowVoltage = Bench.Field(FieldUN);
  // The capacitor discharges before the charge is timed, as "Clear" does between two runs.
  LineState.RTS = 0;
  WriteOutputLines();
  SleepMs(100);
  const TChargeTime Charge = MeasureChargeTime();
  // ERunFailure is not caught by RunMeasure, so a timeout ends the whole series with exit code 1.
  if (Charge.TimedOut) throw ERunFailure("CTS did not change within the time window: no resistance measured");
  // Cells in column order: charge time, then resistance.
  return {TValue(Charge.Seconds()), TValue(ResistanceFromTime(Charge.Seconds(), U, C, LineHighVoltage))};
}

std::vector<TCell> GetC(const TWorkbench& Bench) {
  const long double R2 = Bench.Field(FieldCR);
  const TEdgeCount Edges = CountRisingEdges();
  // The result is empty when no period was seen, which becomes the failure below.
  const auto C = CapacitanceFrom(Edges, R2);
  if (!C) throw ERunFailure("fewer than two rising edges on CTS: no period seen, no capacitance measured");
  // The edge count is written as a number cell.
  return {TValue(*C), TValue(static_cast<long double>(Edges.Count))};
}

// The four voltages of the ramp, CTS, DSR, RI, DCD, each with the time it was seen at.
std::array<long double, 4> RampVoltages(const TWorkbench& Bench, std::vector<TCell>* Row) {
  // With Row null only the voltages are returned, which GetH uses.
  SetRampIdle();
  SleepMs(100);
  const TChangeTimes Times = RunVoltageRamp();
  const long double C = Bench.Field(FieldUC), R = Bench.Field(FieldUR);
  const long double UMax = Bench.Field(FieldUMax), UMin = Bench.Field(FieldUMin);
  std::array<long double, 4> U{};
  // U has four slots indexed by the line constants from rlCTS to rlDCD.
  for (int Line = rlCTS; Line <= rlDCD; ++Line) {
    U[Line] = RampVoltage(Times[Line], UMin, UMax, R, C);
    if (Row) {
      // Each line appends a voltage cell and then a time cell. The getu columns expect that in the
      // order CTS, DSR, RI, DCD.
      Row->push_back(TValue(U[Line]));
      Row->push_back(TValue(TicksToSeconds(Times[Line])));
    }
  }
  return U;
}

std::vector<TCell> GetU(const TWorkbench& Bench) {
  std::vector<TCell> Row;
  RampVoltages(Bench, &Row);
  return Row;
}

std::vector<TCell> GetH(const TWorkbench& Bench) {
  const auto U = RampVoltages(Bench, nullptr);
  const TTransistorValues V =
      ComputeTransistorGain(U[rlCTS], U[rlDSR], U[rlRI], U[rlDCD], Bench.Field(FieldURC), Bench.Field(FieldURB));
  // An empty gain becomes a missing cell: an empty CSV field or JSON null.
  return {TValue(V.IC), TValue(V.IB), V.Gain ? TValue(*V.Gain) : TValue()};
}

// GetF ignores the bench fields.
std::vector<TCell> GetF(const TWorkbench&) {
  const TFrequencyRun Run = RunFrequencyCount();
  // A count that took no time is rejected before any rate is formed.
  if (Run.Ticks <= 0) throw ERunFailure("the frequency count took no time: nothing measured");
  std::vector<TCell> Row;
  // Hertz(0) to Hertz(3) fill f_DCD, f_RI, f_DSR and f_CTS in that order; the loop rate follows.
  for (int Line = 0; Line < 4; ++Line) Row.push_back(TValue(Run.Hertz(Line)));
  Row.push_back(TValue(Run.PassHertz()));
  return Row;
}

const std::vector<TMeasurement>& Measurements() {
  static const std::vector<TMeasurement> All = {
      {"getr", TBenchSetup::RcCharger, {{"t", "s"}, {"R", "Ohm"}}, GetR},
      {"getc", TBenchSetup::Oscillator, {{"C", "F"}, {"edges", ""}}, GetC},
      {"getu", TBenchSetup::RampComparators,
       {{"U_CTS", "V"}, {"t_CTS", "s"}, {"U_DSR", "V"}, {"t_DSR", "s"}, {"U_RI", "V"}, {"t_RI", "s"}, {"U_DCD", "V"},
        {"t_DCD", "s"}},
       GetU},
      {"geth", TBenchSetup::RampComparators, {{"IC", "A"}, {"IB", "A"}, {"h21e", ""}}, GetH},
      {"getf", TBenchSetup::FrequencySources, {{"f_DCD", "Hz"}, {"f_RI", "Hz"}, {"f_DSR", "Hz"}, {"f_CTS", "Hz"}, {"loop", "Hz"}},
       GetF},
  };
  return All;
}

int RunMeasure(const TCommandLine& Line) {
  // Exactly one operand, the measurement's name, is accepted.
  if (Line.Operands().size() != 1) throw EUsageError("measure needs one of getr, getc, getu, geth, getf");
  const TMeasurement* Chosen = nullptr;
  for (const TMeasurement& M : Measurements())
    if (M.Name == Line.Operands()[0]) Chosen = &M;
  if (!Chosen) throw EUsageError("unknown measurement '" + Line.Operands()[0] + "' (getr, getc, getu, geth, getf)");
  int64_t Repeat = 1;
  CheckNumberArgument("--repeat", Line.Value("repeat", "1"));
  // A conversion error becomes a usage error (exit code 2) that names --repeat.
  try {
    Repeat = Int64FromText(Line.Value("repeat", "1"), false, nullptr, 1, 1, 1000000000, 1);
  } catch (const EConvertError& Error) {
    throw EUsageError(std::string("--repeat: ") + Error.what());
  }
  // Without --interval the runs follow each other with no wait.
  const long double Interval = Line.Has("interval") ? SecondsOption("interval", Line.Value("interval"), true) : 0;
  TResultTable Table(OutputFormatFrom(Line.Value("format", "csv")), Chosen->Columns);
  // The bench is opened only after every option has been checked, so a usage error never touches
  // the device.
  TWorkbench Bench(Line);
  Bench.Open(Chosen->Setup);
  TProgressLine Progress;
  // Interrupted is checked before each run, so Ctrl+C lets the run in progress finish and write
  // its row.
  for (int64_t Run = 1; Run <= Repeat && !Interrupted(); ++Run) {
    if (Run > 1 && Interval > 0) {
      // An interval of 0.25 s gives an end 250000000 ns ahead. Sleeping in steps of at most 50 ms
      // notices Ctrl+C within that time.
      const int64_t Until = ClockNanoseconds() + static_cast<int64_t>(Interval * 1e9L);
      while (!Interrupted() && ClockNanoseconds() < Until)
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<int64_t>(Until - ClockNanoseconds(), 50000000)));
      // The wait was cut short, so no further run starts.
      if (Interrupted()) break;
    }
    Progress.Show(Chosen->Name + ": run " + std::to_string(Run) + " of " + std::to_string(Repeat));
    std::vector<TCell> Row;
    try {
      Row = Chosen->Run(Bench);
    } catch (const EMeasureError& Error) {
      throw ERunFailure(Error.what());
    } catch (const EConvertError& Error) {
      throw ERunFailure(Error.what());
    }
    // The progress line is cleared before the row is written and shown again at the next run.
    Progress.Clear();
    Table.Row(Row);
  }
  // An interrupted series exits with 130 even when some rows were written.
  return Interrupted() ? 130 : 0;
}
}  // namespace

TCommand MeasureCommand() {
  return {"measure",
          "getr|getc|getu|geth|getf",
          "Runs a measurement of the main window's tabs (Get R, Get C, Get U, Get H, Get F) and prints one row\n"
          "or object a run.",
          Joined({{"repeat", 'n', true, "N", "run N times (default 1)"},
                  {"interval", 'i', true, "SECONDS", "wait between two runs (default 0)"},
                  FormatOptionRule()},
                 DeviceOptionRules()),
          RunMeasure,
          "Settings (--set NAME=VALUE, else the options file of lintavo, else the field's starting text):\n"
          "  getr  RU (threshold U [V]), RC (C [F]), UP, UN (+U and -U of a line [V])\n"
          "  getc  CR (R2 [Ohm])\n"
          "  getu  UC [F], UR [Ohm], UMax [V], UMin [V]\n"
          "  geth  those of getu, URC [Ohm], URB [Ohm]\n"
          "  getf  none\n"
          "Values are read by number entry (\"1e-6\", \"100e-9\", \"2*47e3\") with \".\" as the\n"
          "decimal separator. Columns: getr t [s], R [Ohm]; getc C [F], edges; getu U and t of CTS, DSR, RI, DCD;\n"
          "geth IC [A], IB [A], h21e; getf f of DCD, RI, DSR, CTS [Hz] and the loop rate [Hz].\n"
          "Ctrl+C ends the series after the run in progress (exit code 130).\n"};
}
