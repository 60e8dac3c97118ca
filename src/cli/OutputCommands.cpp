// generate and morse: the Generator tab's signal on DTR and RTS, and its Morse keyer on DTR.

#include <cstdio>

#include "cli/Commands.h"
#include "cli/ResultTable.h"
#include "cli/RunWindow.h"
#include "instruments/Generator.h"
#include "instruments/Morse.h"
#include "numeric/DParser.h"
#include "clock/TickNumbers.h"

namespace {
int SignalType(const std::string& Name, const TWorkbench& Bench) {
  // An empty name also comes from "--type=". The stored "Type" maps "1" to PWM and "2" to PFM;
  // anything else, including the default "0", gives impulses.
  if (Name.empty()) {  // the window's choice
    const std::string Stored = Bench.Stored("Type", "0");
    return Stored == "1" ? stSinePWM : Stored == "2" ? stSinePFM : stImpuls;
  }
  if (Name == "impuls") return stImpuls;
  if (Name == "pwm") return stSinePWM;
  if (Name == "pfm") return stSinePFM;
  throw EUsageError("unknown signal type '" + Name + "' (impuls, pwm, pfm)");
}

int RunGenerate(const TCommandLine& Line) {
  if (!Line.Operands().empty()) throw EUsageError("generate takes no operand");
  // A duration of 0 means no time limit; only Ctrl+C ends the playback.
  const long double Seconds = Line.Has("duration") ? SecondsOption("duration", Line.Value("duration")) : 0;
  // The format is parsed before the device is opened, so a bad --format fails before anything
  // plays.
  const TOutputFormat Format = OutputFormatFrom(Line.Value("format", "csv"));
  TWorkbench Bench(Line);
  TGeneratorSettings Settings;
  Settings.Type = SignalType(Line.Value("type"), Bench);
  Settings.F = Bench.OptionOrField(Line, "frequency", FieldF);
  Settings.Ratio = Bench.OptionOrField(Line, "ratio", FieldCrumb);
  Settings.R = Bench.Field(FieldGR);
  Settings.C = Bench.Field(FieldGC);
  // The cast truncates, so a field of 4.7 gives 4.
  Settings.SPP = static_cast<int>(Bench.Field(FieldSPP));
  Settings.U = Bench.Field(FieldGU);
  // The line voltages are set before BuildSchedule; the empty-schedule failure below names them.
  LineHighVoltage = Bench.Field(FieldUP);
  LineLowVoltage = Bench.Field(FieldUN);
  const TSchedule Schedule = BuildSchedule(Settings);
  // Both checks come before Open, so a signal that cannot be played never opens the device.
  if (Schedule.T == 0) throw ERunFailure("the frequency is too high for the counter: a sample would take no tick");
  if (Schedule.Intervals.empty()) throw ERunFailure("the signal has no change of the lines to play: the line voltages give no step");
  Bench.Open(TBenchSetup::GeneratorFilter);
  SetRunLookRate();
  // The run window keeps a reference to GeneratorRunning and clears it at Ctrl+C or when the
  // duration ends.
  GeneratorRunning = true;
  TRunWindow Window(GeneratorRunning, Seconds, [] { return "generate: " + std::to_string(GeneratorProgress.Toggles) + " toggles"; });
  RunSchedule(Schedule, Window);
  Window.EndProgress();
  // Reset once playback has returned, before the result row is written.
  GeneratorRunning = false;
  const TGeneratorProgress& P = GeneratorProgress;
  TResultTable Table(Format, {{"toggles", ""}, {"t", "s"}});
  // The time runs from the schedule's start tick to its last tick, converted to seconds.
  Table.Row({std::optional<long double>(P.Toggles), std::optional<long double>(TicksToSeconds(P.Now - P.Start))});
  return 0;
}

// A keyer window that prints nothing. On each LinesChanged call after Ctrl+C it drops the keyer's
// queue, so keying stops after the current character.
class TQuietMorseWindow final : public TMorseWindow {
public:
  explicit TQuietMorseWindow(TMorseKeyer& Keyer) : FKeyer(Keyer) {}
  void LinesChanged() override {
    if (Interrupted()) FKeyer.DropQueued();
  }

private:
  TMorseKeyer& FKeyer;
};

int RunMorse(const TCommandLine& Line) {
  if (Line.Operands().empty()) throw EUsageError("morse needs the text to key");
  std::string Text;
  // The operands are joined with single spaces, so separate words keep one gap each and spacing
  // inside a quoted operand is kept.
  for (const std::string& Word : Line.Operands()) Text += (Text.empty() ? "" : " ") + Word;
  std::u32string Characters;
  std::string Unkeyed;
  // UTF-8 to characters; a character the table lacks is named once.
  for (size_t i = 0; i < Text.size();) {
    const unsigned char Lead = static_cast<unsigned char>(Text[i]);
    // The sequence length comes from the lead byte alone. Continuation bytes from 0x80 to 0xBF are
    // counted as 2-byte leads.
    const int Length = Lead < 0x80 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
    // The lead keeps 5, 4 or 3 bits for lengths 2, 3 and 4. For "é" (0xC3 0xA9): 0xC3 & 0x1F =
    // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t C = Length == 1 ? Lead : Lead & (0x3F >> (Length - 1));
    // A sequence cut off at the end of the text stops early. The outer loop then ends, because i
    // passes the size.
    for (int k = 1; k < Length && i + size_t(k) < Text.size(); ++k) C = (C << 6) | (static_cast<unsigned char>(Text[i + k]) & 0x3F);
    // Spaces are never reported. Each missing character is listed once, found by searching the
    // bytes already listed.
    if (C != U' ' && MorseIndex(C) < 0 && Unkeyed.find(Text.substr(i, size_t(Length))) == std::string::npos)
      Unkeyed += (Unkeyed.empty() ? "" : " ") + Text.substr(i, size_t(Length));
    // Every character, whether it has a code or not, is passed on to the keyer.
    Characters += C;
    i += size_t(Length);
  }
  // The warning is printed before the device is opened.
  if (!Unkeyed.empty()) std::fprintf(stderr, "lintavo-cli: warning: no Morse code for %s; skipped.\n", Unkeyed.c_str());
  TWorkbench Bench(Line);
  Bench.Open(TBenchSetup::GeneratorFilter);
  TMorseKeyer Keyer;
  TQuietMorseWindow Window(Keyer);
  for (const char32_t C : Characters) {
    // Interrupted is checked between characters, so keying ends after the character in progress.
    if (Interrupted()) break;
    Keyer.Type(C, Window);
  }
  // An interrupted keying exits with 130.
  return Interrupted() ? 130 : 0;
}
}  // namespace

TCommand GenerateCommand() {
  // --type and --ratio have no short form.
  return {"generate", "",
          "Plays the Generator tab's signal on DTR and RTS for a time, or until Ctrl+C.",
          Joined({{"type", 0, true, "impuls|pwm|pfm", "impulses, or a sine by pulse-width or pulse-frequency modulation"},
                  {"frequency", 'F', true, "HZ", "the output frequency (the field Frequency)"},
                  {"ratio", 0, true, "ON:OFF", "on to off of the impulses (the field Crumb, \"1:2\")"},
                  {"duration", 't', true, "SECONDS", "play for this long (default: until Ctrl+C)"},
                  FormatOptionRule()},
                 DeviceOptionRules()),
          RunGenerate,
          "The filter and the sine: --set GR=OHM, GC=FARAD, SPP=2..8 (2^SPP samples a period), U=VOLT (PFM).\n"
          "At the end one row: the toggles made and the time from the first to the last [s].\n"};
}

TCommand MorseCommand() {
  // Morse takes only the device options, besides --help.
  return {"morse", "TEXT...",
          "Keys the text in Morse code on DTR, as typing it on the Generator tab does.",
          DeviceOptionRules(),
          RunMorse,
          "A dot is 150 ms, a dash 450 ms, the gap after an element 300 ms, between letters 900 ms and between\n"
          "words 2100 ms. Characters without a code are skipped with a warning. Ctrl+C ends after the\n"
          "character being keyed (exit code 130).\n"};
}
