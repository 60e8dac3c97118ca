/*
 * Loads and stores the chosen port device and the simulated bench's parts through functions that
 * take a Save flag, and sets single parts by key from text. Each numeric part is one row of
 * PartValues with its key, its range and an accessor into TBenchParts, so loading, range checks,
 * BenchPartKeys and SetBenchPart all walk the same table. A load fills a copy of the current parts
 * and installs it in one SetBenchParts call.
 */
#include "port/DeviceOptions.h"

#include <cmath>

#include "base/Hook.h"
#include "services/Msg.h"
#include "numeric/DParser.h"
#include "port/BenchCircuits.h"
#include "port/DeviceSession.h"

namespace {
THook<void()> Loaded;
const char* const Section = "Bench";

// A part's value, with the range a real part of that kind can have.
struct TPartValue {
  const char* Key;
  double Min, Max;
  // Returns a reference, so one accessor serves both reading the current value and assigning a new
  // one.
  double& (*Field)(TBenchParts&);
};
// Ranges: voltages within ±25, resistances 1 to 1e12, capacitances 1e-15 to 1, frequencies 0 to
// 1e8.
constexpr double Volts = 25, MinOhms = 1, MaxOhms = 1e12, MinFarads = 1e-15, MaxFarads = 1, MaxHz = 1e8;
const TPartValue PartValues[] = {
    {"LineHigh", -Volts, Volts, [](TBenchParts& P) -> double& { return P.LineHigh; }},
    {"LineLow", -Volts, Volts, [](TBenchParts& P) -> double& { return P.LineLow; }},
    {"Probe.DcdHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.Probe.DcdHz; }},
    {"Probe.DsrHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.Probe.DsrHz; }},
    {"Probe.CtsHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.Probe.CtsHz; }},
    {"Probe.RiHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.Probe.RiHz; }},
    {"GetR.R", MinOhms, MaxOhms, [](TBenchParts& P) -> double& { return P.GetR.R; }},
    {"GetR.C", MinFarads, MaxFarads, [](TBenchParts& P) -> double& { return P.GetR.C; }},
    {"GetR.U", -Volts, Volts, [](TBenchParts& P) -> double& { return P.GetR.U; }},
    {"GetC.R2", MinOhms, MaxOhms, [](TBenchParts& P) -> double& { return P.GetC.R2; }},
    {"GetC.C", MinFarads, MaxFarads, [](TBenchParts& P) -> double& { return P.GetC.C; }},
    {"GetU.UMax", -Volts, Volts, [](TBenchParts& P) -> double& { return P.GetU.UMax; }},
    {"GetU.UMin", -Volts, Volts, [](TBenchParts& P) -> double& { return P.GetU.UMin; }},
    {"GetU.R", MinOhms, MaxOhms, [](TBenchParts& P) -> double& { return P.GetU.R; }},
    {"GetU.C", MinFarads, MaxFarads, [](TBenchParts& P) -> double& { return P.GetU.C; }},
    {"GetU.UCTS", -Volts, Volts, [](TBenchParts& P) -> double& { return P.GetU.UCTS; }},
    {"GetU.UDSR", -Volts, Volts, [](TBenchParts& P) -> double& { return P.GetU.UDSR; }},
    {"GetU.URI", -Volts, Volts, [](TBenchParts& P) -> double& { return P.GetU.URI; }},
    {"GetU.UDCD", -Volts, Volts, [](TBenchParts& P) -> double& { return P.GetU.UDCD; }},
    {"GetU.RC", MinOhms, MaxOhms, [](TBenchParts& P) -> double& { return P.GetU.RC; }},
    {"GetU.RB", MinOhms, MaxOhms, [](TBenchParts& P) -> double& { return P.GetU.RB; }},
    {"GetF.DcdHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.GetF.DcdHz; }},
    {"GetF.DsrHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.GetF.DsrHz; }},
    {"GetF.CtsHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.GetF.CtsHz; }},
    {"GetF.RiHz", 0, MaxHz, [](TBenchParts& P) -> double& { return P.GetF.RiHz; }},
};

// Non-finite values never fit, so the NaN of a failed conversion is refused; bounds are inclusive,
// so GetR.R=1 fits and 0.5 does not.
bool Fits(const TPartValue& Part, double Value) { return std::isfinite(Value) && Value >= Part.Min && Value <= Part.Max; }

// The parts that are switches or a byte rather than a value.
bool& RingOf(TBenchParts& Parts, const std::string& Key) { return Key == "Probe.Ring" ? Parts.Probe.Ring : Parts.GetF.Ring; }

// Loads one value into Parts when it is a number within the part's range; otherwise adds the key
// to Refused.
void RWPartValue(TDIniFile& Ini, const TPartValue& Part, TBenchParts& Parts, bool Save, std::string& Refused) {
  double Value = Part.Field(Parts);
  try {
    Ini.RWNum(Section, Part.Key, Value, Save);
  } catch (const EConvertError&) {
    // A text that is no number becomes NaN, so the key is reported in Refused rather than the
    // exception escaping.
    Value = NAN;
  }
  // Stored values are not range-checked; only loaded ones are.
  if (Save) return;
  if (Fits(Part, Value))
    Part.Field(Parts) = Value;
  else
    Refused += std::string(Refused.empty() ? "" : ", ") + Part.Key + "=" + Ini.ReadString(Section, Part.Key, "");
}

void RWBench(TDIniFile& Ini, bool Save) {
  // A copy: a load changes only this until every key has been read.
  TBenchParts Parts = BenchParts();
  std::string Refused;
  for (const TPartValue& Part : PartValues) RWPartValue(Ini, Part, Parts, Save, Refused);
  // The switches and the byte go through RWBool/RWNum without a range check.
  Ini.RWBool(Section, "Probe.Ring", Parts.Probe.Ring, Save);
  Ini.RWBool(Section, "GetF.Ring", Parts.GetF.Ring, Save);
  Ini.RWNum(Section, "In8.Byte", Parts.In8Byte, Save);
  if (Save) return;
  // For example, with only GetR.R=0 out of range in the file, every other part is applied, GetR.R
  // keeps its previous value and the warning lists GetR.R=0.
  SetBenchParts(Parts);
  if (!Refused.empty())
    ReportWarning("These values of the simulated bench cannot be used and were left as they were:\n%1", {Refused});
}
}  // namespace

void RWPortOptions(TDIniFile& Ini, bool Save) {
  // Nothing is stored while the default is used, so the default is found afresh at each start.
  std::string Chosen = ChosenPortDevice();
  // A store with an empty choice writes nothing; a load always goes through RWString and keeps its
  // result as the choice.
  if (!Save || !Chosen.empty()) Ini.RWString("Options", "Device", Chosen, Save);
  if (!Save) KeepPortDeviceChoice(Chosen);
  RWBench(Ini, Save);
  // The hook runs after a load only, once the choice and the parts are in place.
  if (!Save && Loaded) Loaded();
}

bool SetBenchPart(TBenchParts& Parts, const std::string& Key, const std::string& Text, std::string& Error) {
  try {
    if (Key == "Probe.Ring" || Key == "GetF.Ring") {
      // Any nonzero integer the text yields switches the ring on.
      RingOf(Parts, Key) = IntegerFromText(Text, false, 0, 0, 1, 1, nullptr) != 0;
      return true;
    }
    if (Key == "In8.Byte") {
      Parts.In8Byte = static_cast<uint8_t>(IntegerFromText(Text, false, 0, 0, 255, 1, nullptr));
      return true;
    }
    for (const TPartValue& Part : PartValues) {
      if (Key != Part.Key) continue;
      const double Value = static_cast<double>(NumberFromText(Text, false, nullptr, Part.Min, NAN, Part.Max));
      // Out-of-range and non-finite values share the catch with conversion errors, so Error reads
      // Key=Text: a value is needed.
      if (!Fits(Part, Value)) throw EConvertError("a value is needed");
      Part.Field(Parts) = Value;
      return true;
    }
    Error = "the bench has no part " + Key;
  } catch (const EConvertError& Refused) {
    Error = Key + "=" + Text + ": " + Refused.what();
  }
  return false;
}

// Table keys come first, then the switches and the byte, the order RWBench reads them in.
std::vector<std::string> BenchPartKeys() {
  std::vector<std::string> Keys;
  for (const TPartValue& Part : PartValues) Keys.push_back(Part.Key);
  for (const char* Key : {"Probe.Ring", "GetF.Ring", "In8.Byte"}) Keys.push_back(Key);
  return Keys;
}

TRWOptions PortOptionsHandler() {
  // Pairs the address of the stored choice with a reader/writer bound to MainIni.
  return {&ChosenPortDevice(), [](bool Save) { RWPortOptions(*MainIni, Save); }};
}

std::function<void()> SetPortOptionsLoaded(std::function<void()> Handler) { return Loaded.Set(std::move(Handler)); }
