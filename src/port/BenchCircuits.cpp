/*
 * Simulated circuits that turn the port's output lines into its input lines. Each circuit answers
 * Inputs from the clock and from any state it keeps. Stateful circuits update that state in
 * OutputsWritten, so their waveforms depend on when the outputs changed. TFirstOrder models an RC
 * voltage whose target and time constant can change mid-flight, and MakeBenchCircuit builds one
 * circuit per setup.
 */
#include "port/BenchCircuits.h"

#include <algorithm>
#include <cmath>

#include "clock/Clock.h"

TBenchInputs TLoopbackPlug::Inputs(const TBenchOutputs& Out) {
  TBenchInputs In;
  In.CTS = Out.RTS;
  In.DSR = Out.DTR;
  In.DCD = Out.DTR;
  In.RI = Out.Break;
  return In;
}

namespace {
// 5e8 / Hz is half a period in ns, so 10 Hz gives 50,000,000. The minimum of 1 keeps very high
// rates toggling, and 0 or negative Hz gives 0, a line held low.
int64_t HalfPeriodNs(double Hz) { return Hz > 0 ? std::max<int64_t>(1, std::llround(5e8 / Hz)) : 0; }
// High in odd half periods of the absolute clock: with a 50 ms half, 70 ms lies in half 1 and
// reads high.
bool SquareWave(int64_t Now, int64_t Half) { return Half > 0 && (Now / Half) % 2 == 1; }

bool Ringing(int64_t Now) {
  const int64_t InCadence = Now % 3000000000;
  return InCadence < 400000000 || (InCadence >= 600000000 && InCadence < 1000000000);
}
}  // namespace

TSignalSources::TSignalSources(const TSignalSourceSettings& Settings)
    : FDcdHalf(HalfPeriodNs(Settings.DcdHz)),
      FRiHalf(HalfPeriodNs(Settings.RiHz)),
      FDsrHalf(HalfPeriodNs(Settings.DsrHz)),
      FCtsHalf(HalfPeriodNs(Settings.CtsHz)),
      FRing(Settings.Ring) {}

TBenchInputs TSignalSources::Inputs(const TBenchOutputs&) {
  const int64_t Now = ClockNanoseconds();
  TBenchInputs In;
  In.DCD = SquareWave(Now, FDcdHalf);
  In.DSR = SquareWave(Now, FDsrHalf);
  In.CTS = SquareWave(Now, FCtsHalf);
  In.RI = FRing ? Ringing(Now) : SquareWave(Now, FRiHalf);
  return In;
}

// From 0 toward 11.5 V with Tau 0.47 s, one time constant after SinceNs gives 11.5 × (1 − 1/e),
// about 7.27 V.
double TFirstOrder::At(int64_t NowNs) const {
  return Target + (From - Target) * std::exp(-((NowNs - SinceNs) / 1e9) / Tau);
}

void TFirstOrder::Steer(double NewTarget, double NewTau, int64_t NowNs) {
  // Taken before Target and Tau change, so the voltage continues without a jump.
  From = At(NowNs);
  SinceNs = NowNs;
  Target = NewTarget;
  Tau = NewTau;
}

TRcCharger::TRcCharger(const TRcChargerParts& Parts, double LineHigh, double LineLow)
    : Parts(Parts), LineHigh(LineHigh), LineLow(LineLow) {}

double TRcCharger::Voltage() const { return FNode.At(ClockNanoseconds()); }

void TRcCharger::OutputsWritten(const TBenchOutputs& Out) {
  if (Out.RTS == FCharging) return;
  FCharging = Out.RTS;
  if (FCharging) {
    FNode.Steer(LineHigh, Parts.R * Parts.C, ClockNanoseconds());
  } else {
    // The switched-on P-MOSFET and R form a divider from the line's negative voltage to ground.
    const double Share = SwitchOhms / (Parts.R + SwitchOhms);
    // R × Share is R in parallel with SwitchOhms, so with the default 470 kΩ the capacitor
    // discharges with a time constant of about 10 µs.
    FNode.Steer(LineLow * Share, Parts.R * Share * Parts.C, ClockNanoseconds());
  }
}

TBenchInputs TRcCharger::Inputs(const TBenchOutputs&) {
  TBenchInputs In;
  // With the defaults, CTS rises about 0.47 s × ln(11.5 / 9.5), some 90 ms, after RTS goes on.
  In.CTS = Voltage() >= Parts.U;
  return In;
}

TBenchInputs TOscillator::Inputs(const TBenchOutputs&) {
  // The defaults give 1.386 × 1e6 × 7.215e-9 s, about 10,000,000 ns or 100 Hz. The floor of 2
  // keeps each half at least 1 ns long.
  const int64_t Period = std::max<int64_t>(2, std::llround(1.386 * Parts.R2 * Parts.C * 1e9));
  TBenchInputs In;
  In.CTS = ClockNanoseconds() % Period < Period / 2;
  return In;
}

// Start and target are both UMax, so the ramp rests there until DTR first goes on.
TRampComparators::TRampComparators(const TRampParts& Parts) : Parts(Parts), FRamp{Parts.UMax, 0, Parts.UMax, 1} {}

double TRampComparators::Ramp() const { return FRamp.At(ClockNanoseconds()); }

void TRampComparators::OutputsWritten(const TBenchOutputs& Out) {
  constexpr double ReturnTau = 0.0002;  // back to the start within a millisecond
  if (Out.DTR == FFalling) return;
  FFalling = Out.DTR;
  FRamp.Steer(FFalling ? Parts.UMin : Parts.UMax, FFalling ? Parts.R * Parts.C : ReturnTau, ClockNanoseconds());
}

TBenchInputs TRampComparators::Inputs(const TBenchOutputs&) {
  const double Now = Ramp();
  TBenchInputs In;
  // As the ramp falls from 7.5 V, CTS (6) goes high first, then DCD (3), DSR (1.2) and RI (0.6).
  In.CTS = Parts.UCTS > Now;
  In.DSR = Parts.UDSR > Now;
  In.RI = Parts.URI > Now;
  In.DCD = Parts.UDCD > Now;
  return In;
}

// DTR is compared with FClock before FClock takes the new value, so a shift happens once per
// on-to-off change. With 0xA5, DCD shows 1 after the load and 0 after the first shift (0x52).
void TParallelInRegister::OutputsWritten(const TBenchOutputs& Out) {
  if (Out.RTS)
    FShift = Byte;  // load, whatever the clock does
  else if (!Out.DTR && FClock)
    FShift >>= 1;  // the register's clock rises as DTR falls; the serial input lies on GND
  FClock = Out.DTR;
}

TBenchInputs TParallelInRegister::Inputs(const TBenchOutputs&) {
  TBenchInputs In;
  In.DCD = FShift & 1;
  return In;
}

void TSerialInRegister::OutputsWritten(const TBenchOutputs& Out) {
  if (!Out.RTS) Register = 0;  // cleared
  // Clearing comes first, so a write with RTS off never shifts. Each bit enters at the top, so
  // after eight shifts the first bit sits in bit 0.
  if (Out.RTS && Out.DTR && !FClock) {
    const uint8_t Bit = Out.Break ? 1 : 0;
    Register = uint8_t((Register >> 1) | (Bit << 7));
    if (Bits.size() < MaxBits) Bits.push_back(Bit);
  }
  FClock = Out.DTR;
}

TOutputRecorder::TOutputRecorder(size_t Capacity) {
  Edges.resize(Capacity);  // writes every page
  Edges.clear();           // keeps the capacity
}

void TOutputRecorder::OutputsWritten(const TBenchOutputs& Out) {
  // Writes that change neither RTS nor DTR are not edges. EdgeCount keeps growing even once Edges
  // is full.
  if (Out.RTS == FRTS && Out.DTR == FDTR) return;
  FRTS = Out.RTS;
  FDTR = Out.DTR;
  ++EdgeCount;
  if (Edges.size() < Edges.capacity()) Edges.push_back({ClockNanoseconds(), Out.RTS, Out.DTR});
}

namespace {
TBenchParts CurrentParts;
}  // namespace

const TBenchParts& BenchParts() { return CurrentParts; }
void SetBenchParts(const TBenchParts& Parts) { CurrentParts = Parts; }

std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup, const TBenchParts& Parts) {
  switch (Setup) {
    case TBenchSetup::Loopback: return std::make_unique<TLoopbackPlug>();
    case TBenchSetup::ProbeSources: return std::make_unique<TSignalSources>(Parts.Probe);
    case TBenchSetup::GeneratorFilter: return std::make_unique<TOutputRecorder>();
    case TBenchSetup::RcCharger: return std::make_unique<TRcCharger>(Parts.GetR, Parts.LineHigh, Parts.LineLow);
    case TBenchSetup::RampComparators: return std::make_unique<TRampComparators>(Parts.GetU);
    case TBenchSetup::FrequencySources: return std::make_unique<TSignalSources>(Parts.GetF);
    case TBenchSetup::Oscillator: return std::make_unique<TOscillator>(Parts.GetC);
    case TBenchSetup::ParallelInRegister: return std::make_unique<TParallelInRegister>(Parts.In8Byte);
    case TBenchSetup::SerialInRegister: return std::make_unique<TSerialInRegister>();
    case TBenchSetup::Open: break;
  }
  return nullptr;
}
