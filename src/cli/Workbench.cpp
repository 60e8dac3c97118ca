/*
 * Builds the shared settings of a port subcommand from the command line and the options file, and
 * holds the device state that those settings produce. The constructor checks every --set, --bench
 * and --port value before anything is opened, so usage errors come before any device is touched.
 * Open then activates the device, selects the port, wires the simulated circuit and drives RTS,
 * DTR and TxD low; the destructor drives them low again only once a device has been activated.
 * Field looks for a value in the --set list first, then in the stored text, then in the starting
 * text. The file also holds the Ctrl+C handlers, which only count signals, the seconds parser and
 * the progress line on standard error.
 */
#include "cli/Workbench.h"

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "services/Files.h"
#include "numeric/DParser.h"
#include "options/DIniFile.h"
#include "clock/Clock.h"
#include "port/DeviceOptions.h"
#include "port/DeviceSession.h"
#include "port/PortDevices.h"
#include "port/PortIo.h"
#include "port/RS232.h"
#include "port/RealTime.h"
#include "port/SimBench.h"

namespace {
// A volatile sig_atomic_t is the only object type the standard lets a signal handler write;
// Interrupted reads it from the run loop.
volatile std::sig_atomic_t InterruptCount = 0;

void OnInterrupt(int) { InterruptCount = InterruptCount + 1; }

// Splits at the first '=', so a value may itself hold '='. A text with no '=', or one starting
// with '=', is refused. Only the value is checked for commas: "Freq=2.5" gives {"Freq", "2.5"},
// while "Freq=2,5" raises EUsageError.
std::pair<std::string, std::string> NameAndValue(const std::string& Option, const std::string& Text) {
  const size_t Equal = Text.find('=');
  if (Equal == std::string::npos || Equal == 0)
    throw EUsageError("--" + Option + " needs NAME=VALUE, not '" + Text + "'");
  CheckNumberArgument("--" + Option + " " + Text.substr(0, Equal), Text.substr(Equal + 1));
  return {Text.substr(0, Equal), Text.substr(Equal + 1)};
}
}  // namespace

std::vector<TOptionRule> DeviceOptionRules() {
  return {{"device", 'd', true, "ID", "the device, as 'lintavo-cli devices' lists it (sim: the simulated bench)"},
          {"port", 'p', true, "N", "the port 1 to 4 (COM1 to COM4 of direct access and the bench)"},
          {"set", 's', true, "NAME=VALUE", "a field of the main window by its options-file key (may repeat)"},
          {"bench", 0, true, "NAME=VALUE", "a part of the simulated bench, as in [Bench] (may repeat)"},
          {"realtime", 0, false, "", "real-time scheduling for the runs (needs CAP_SYS_NICE or an RTPRIO limit)"}};
}

TWorkbench::TWorkbench(const TCommandLine& Line) : FIni(std::make_unique<TDIniFile>("")) {
  // Read as it stands; the companion has nothing to store and never writes the file.
  FIni->LoadFromFile(MainIniFileName);
  // Each --set is checked against its field here, so a refused value fails before the device
  // opens; the text is kept and read again in Field.
  for (const std::string& Text : Line.Values("set")) {
    const auto [Name, Value] = NameAndValue("set", Text);
    const TFieldSetting* Setting = FindFieldSetting(Name);
    if (!Setting) throw EUsageError("--set: the main window has no field '" + Name + "'");
    GivenFieldValue(*Setting, "--set " + Name + "=" + Value, Value);
    FGiven.emplace_back(Setting, Value);
  }
  // The device and the bench's parts as the window keeps them, then the parts given.
  RWPortOptions(*FIni, false);
  TBenchParts Parts = BenchParts();
  for (const std::string& Text : Line.Values("bench")) {
    const auto [Name, Value] = NameAndValue("bench", Text);
    std::string Error;
    if (!SetBenchPart(Parts, Name, Value, Error)) throw EUsageError("--bench: " + Error);
  }
  SetBenchParts(Parts);
  // An empty device name is left for Open, which then takes DefaultPortDevice.
  FDevice = Line.Value("device", ChosenPortDevice());
  if (Line.Has("port")) {
    CheckNumberArgument("--port", Line.Value("port"));
    try {
      // The user counts ports from 1 and FPort from 0: "--port 2" gives FPort 1.
      FPort = IntegerFromText(Line.Value("port"), false, 1, 1, PortCount, 1, nullptr) - 1;
    } catch (const EConvertError& Error) {
      throw EUsageError(std::string("--port: ") + Error.what());
    }
  } else {
    // The stored value is already zero-based and is taken only as a single digit below PortCount;
    // "10", an empty text or a letter all fall back to index 0.
    const std::string Stored = FIni->ReadString("Options", "ComAddr", "0");
    FPort = Stored.size() == 1 && Stored[0] >= '0' && Stored[0] < '0' + PortCount ? Stored[0] - '0' : 0;
  }
  // Either the option or the stored setting turns real-time scheduling on; the option cannot turn
  // it off.
  RealTimeScheduling = Line.Has("realtime") || FIni->ReadBool("Options", "RealTimeScheduling", false);
}

TWorkbench::~TWorkbench() {
  // When Open was never reached, or failed before activation, the lines are left untouched.
  if (!FOpened) return;
  // The lines go back to off, as after the window's runs.
  LineState.RTS = LineState.DTR = LineState.TxD = 0;
  WriteOutputLines();
}

void TWorkbench::Open(TBenchSetup Setup) {
  std::string Note, Error;
  // A name is matched first and then checked as an id, so a name that matches nothing fails with
  // the text the user gave.
  const std::string Id = FDevice.empty() ? DefaultPortDevice(Note) : MatchPortDeviceName(FDevice);
  if (!IsPortDeviceId(Id)) throw ERunFailure("'" + FDevice + "' names no device; 'lintavo-cli devices' lists them");
  if (!ActivatePortDevice(Id, Error)) throw ERunFailure("cannot open the device " + Id + ": " + Error);
  // Set right after activation and before the port is selected, so the destructor resets the lines
  // even if a later step throws.
  FOpened = true;
  SelectPort(FPort);
  // Only the simulated bench takes the circuit; a real port ignores Setup.
  if (auto* Bench = dynamic_cast<TSimBench*>(&ActivePortIo())) Bench->SetCircuit(MakeBenchCircuit(Setup));
  LineState.RTS = LineState.DTR = LineState.TxD = 0;
  WriteOutputLines();
}

bool TWorkbench::Simulated() const { return dynamic_cast<TSimBench*>(&ActivePortIo()) != nullptr; }

std::string TWorkbench::Stored(const std::string& Key, const std::string& Default) const {
  return FIni->ReadString("Options", Key, Default);
}

long double TWorkbench::Field(const TFieldSetting& Setting) const {
  // The search runs backwards so the last --set of a field wins: "--set F=1 --set F=2" reads 2.
  // Command-line text is always read as plain numbers.
  for (auto Given = FGiven.rbegin(); Given != FGiven.rend(); ++Given)
    if (Given->first == &Setting) return ReadFieldText(Setting, Given->second, false);
  // Fields that are not stored, or keys missing from the file, fall back to the starting text.
  if (!Setting.Stored || !FIni->ValueExists("Options", Setting.Key)) return ReadFieldText(Setting, Setting.Initial, false);
  // As the window loads it: plain when the file says so, else as typed under the user's separators.
  const bool Plain = FIni->ReadString("Options", FieldNumbersKey, "") == PlainFieldNumbers;
  const std::string Text = FIni->ReadString("Options", Setting.Key, "");
  try {
    return ReadFieldText(Setting, Text, !Plain);
  } catch (const EConvertError& Error) {
    throw ERunFailure("the stored field " + std::string(Setting.Key) + "=" + Text + " of " + MainIniFileName +
                      " cannot be read: " + Error.what() + "; give it with --set " + Setting.Key + "=VALUE");
  }
}

long double TWorkbench::OptionOrField(const TCommandLine& Line, const std::string& Option,
                                      const TFieldSetting& Setting) const {
  // A subcommand's own option beats both --set and the stored value.
  return Line.Has(Option) ? GivenFieldValue(Setting, "--" + Option, Line.Value(Option)) : Field(Setting);
}

// Only ',' is tested; any other malformed text is left to the number parser.
void CheckNumberArgument(const std::string& What, const std::string& Text) {
  if (Text.find(',') != std::string::npos)
    throw EUsageError(What + ": '" + Text + "' holds a ','; numbers on the command line take '.' as the decimal separator and no grouping");
}

long double GivenFieldValue(const TFieldSetting& Setting, const std::string& What, const std::string& Text) {
  CheckNumberArgument(What, Text);
  try {
    return ReadFieldText(Setting, Text, false);
  } catch (const EConvertError& Error) {
    throw EUsageError(What + ": " + Error.what());
  }
}

void InstallInterruptHandlers() {
  // Value-initialised, so the flags and other members start cleared.
  struct sigaction Action {};
  Action.sa_handler = OnInterrupt;
  // An empty mask blocks no other signal while the handler runs.
  sigemptyset(&Action.sa_mask);
  // The second signal finds the default action back and ends the program.
  Action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &Action, nullptr);
  // SIGTERM is counted exactly like Ctrl+C, so both stop the run in order.
  sigaction(SIGTERM, &Action, nullptr);
}

bool Interrupted() { return InterruptCount > 0; }

long double SecondsOption(const std::string& Name, const std::string& Text, bool ZeroAllowed) {
  CheckNumberArgument("--" + Name, Text);
  try {
    // The lower bound is 0 when ZeroAllowed is set, else one microsecond.
    return NumberFromText(Text, false, nullptr, ZeroAllowed ? 0 : 0.000001L, 1, 1e7L);
  } catch (const EConvertError& Error) {
    throw EUsageError("--" + Name + ": " + Error.what());
  }
}

// The terminal test and the start time are both taken once, at construction, so the one-second
// delay counts from the line's creation.
TProgressLine::TProgressLine() : FTerminal(isatty(STDERR_FILENO) == 1), FStartNs(ClockNanoseconds()) {}

TProgressLine::~TProgressLine() { Clear(); }

void TProgressLine::Clear() {
  if (!FShown) return;
  // Carriage return plus the ANSI erase-to-end-of-line sequence. It is sent only after something
  // was shown, so a redirected standard error never receives escape codes.
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  FShown = false;
}

void TProgressLine::Show(const std::string& Text) {
  // Nothing is shown in the first second or off a terminal, so short runs and redirected output
  // get no line; each Show overwrites the previous one in place.
  if (!FTerminal || ClockNanoseconds() - FStartNs < 1000000000) return;
  std::fprintf(stderr, "\r\033[K%s", Text.c_str());
  std::fflush(stderr);
  FShown = true;
}
