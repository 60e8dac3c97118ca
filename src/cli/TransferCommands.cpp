// in8 and out8: the eight-bit clocked transfers of the In 8 and Out 8 tabs.

#include "cli/Commands.h"
#include "cli/ResultTable.h"
#include "cli/RunWindow.h"
#include "instruments/Measurements.h"
#include "clock/TickNumbers.h"

namespace {
int RunIn8Command(const TCommandLine& Line) {
  if (!Line.Operands().empty()) throw EUsageError("in8 takes no operand");
  const TOutputFormat Format = OutputFormatFrom(Line.Value("format", "csv"));
  TWorkbench Bench(Line);
  // The clock is turned into counter ticks before the device opens, so a refused --clock text
  // fails as a usage error without touching the port.
  const int64_t Step = TicksOfPeriod(Bench.OptionOrField(Line, "clock", FieldIn8Clock));
  Bench.Open(TBenchSetup::ParallelInRegister);
  SetRunLookRate();
  // The window gets no time limit of its own (0 seconds); it clears In8Running, which it holds by
  // reference, when told to stop.
  TRunWindow Window(In8Running, 0, [] { return std::string("in8: reading"); });
  const TIn8Run Run = RunIn8(Step, Window);
  // The progress line is cleared before any row is written, so it cannot land among the results on
  // a shared terminal.
  Window.EndProgress();
  TResultTable Table(Format, {{"t", "s"}, {"byte", ""}, {"f", "Hz"}});
  for (const TIn8Record& Record : Run.Records)
    Table.Row({std::optional<long double>(TicksToSeconds(Record.Time)), std::optional<long double>(Record.Value),
               std::optional<long double>(Run.Hertz())});
  // The rows are written before this check; an empty run then ends as ERunFailure, which main
  // turns into exit code 1.
  if (Run.Records.empty()) throw ERunFailure("no byte was read: the run ended inside the first frame");
  return 0;
}

int RunOut8Command(const TCommandLine& Line) {
  if (Line.Operands().size() > 1) throw EUsageError("out8 takes one byte");
  const TOutputFormat Format = OutputFormatFrom(Line.Value("format", "csv"));
  TWorkbench Bench(Line);
  uint8_t Byte = 0;
  // With no operand, the byte comes from the Out 8 data field: --set, else the options file, else
  // the starting text. An operand is read by the same number entry.
  if (Line.Operands().empty()) {
    Byte = static_cast<uint8_t>(Bench.Field(FieldOut8Data));
  } else {
    Byte = static_cast<uint8_t>(GivenFieldValue(FieldOut8Data, "the byte " + Line.Operands()[0], Line.Operands()[0]));
  }
  const int64_t Step = TicksOfPeriod(Bench.OptionOrField(Line, "clock", FieldOut8Clock));
  Bench.Open(TBenchSetup::SerialInRegister);
  // Unlike in8, this run takes no window and SetRunLookRate is not called.
  const TTransferRun Run = RunOut8(Byte, Step);
  TResultTable Table(Format, {{"byte", ""}, {"bits", ""}, {"f", "Hz"}});
  Table.Row({std::optional<long double>(Byte), std::optional<long double>(Run.Count), std::optional<long double>(Run.Hertz())});
  return 0;
}

std::vector<TOptionRule> TransferOptions(const char* Help) {
  // Both commands take --clock or -c and the format option, followed by the device options; Help
  // is only the text shown for --clock.
  return Joined({{"clock", 'c', true, "HZ", Help}, FormatOptionRule()}, DeviceOptionRules());
}
}  // namespace

TCommand In8Command() {
  return {"in8", "",
          "Reads bytes clocked in on DCD (RTS loads, DTR clocks) for two seconds, as the In 8 tab does, and\n"
          "prints each byte that differs from the one before with its time and the clock rate reached.",
          TransferOptions("the clock (default: 10000, the tab's starting text)"), RunIn8Command,
          "Ctrl+C ends the reading at the next clock step.\n"};
}

TCommand Out8Command() {
  return {"out8", "[BYTE]",
          "Sends a byte clocked out on TxD (DTR clocks, RTS on) as the Out 8 tab does, least significant bit\n"
          "first, then eight zeros; prints the byte, the bits sent and the clock rate reached.",
          TransferOptions("the clock (default: 10000, the tab's starting text)"), RunOut8Command,
          "BYTE is read by number entry (\"165\", \"$A5\", \"128 + 32 + 8 + 2\"); default 170.\n"};
}
