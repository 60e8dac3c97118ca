#pragma once
// The circuits of the simulated bench, one per tab picture.

#include <memory>
#include <vector>

#include "port/SimBench.h"

// The Test tab's loop-back plug: RTS to CTS; DTR to DSR and DCD; TxD (break) to RI.
class TLoopbackPlug final : public TBenchCircuit {
public:
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
};

// Signal sources on the four inputs: square waves (0 Hz holds a line low), or on RI a telephone
// ringing pattern (0.4 s on, 0.2 s off, 0.4 s on, 2 s off). The Probe tab has 10 Hz on DCD,
// 100 Hz on DSR, 1 kHz on CTS and the ringing; the Get F tab four square waves.
struct TSignalSourceSettings {
  double DcdHz = 10;
  double DsrHz = 100;
  double CtsHz = 1000;
  bool Ring = true;
  double RiHz = 0;  // without the ringing
};

class TSignalSources final : public TBenchCircuit {
public:
  explicit TSignalSources(const TSignalSourceSettings& Settings);
  TBenchInputs Inputs(const TBenchOutputs& Out) override;

private:
  int64_t FDcdHalf, FRiHalf, FDsrHalf, FCtsHalf;  // half periods in ns, 0 for a line held low
  bool FRing;
};

// A voltage approaching its target exponentially, as an RC network does.
struct TFirstOrder {
  double From = 0;
  int64_t SinceNs = 0;
  double Target = 0;
  double Tau = 1;  // seconds
  double At(int64_t NowNs) const;
  // A new target and time constant from NowNs on, starting where the voltage is.
  void Steer(double NewTarget, double NewTau, int64_t NowNs);
};

// Get R, as drawn: RTS charges the known C through the resistor under test R toward the line's
// voltage; a comparator on its own supply (a CMOS type, so it does not load the capacitor) switches
// CTS when the capacitor passes its reference U. A P-MOSFET across C, its gate on RTS, holds the
// capacitor at 0 V while RTS is off (the line then sits at its negative voltage), so every charge
// starts at 0 V.
struct TRcChargerParts {
  double R = 470000, C = 1e-6, U = 2;
};

class TRcCharger final : public TBenchCircuit {
public:
  static constexpr double SwitchOhms = 10;  // the P-MOSFET switched on
  explicit TRcCharger(const TRcChargerParts& Parts = {}, double LineHigh = 11.5, double LineLow = -11.5);
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
  void OutputsWritten(const TBenchOutputs& Out) override;
  double Voltage() const;  // of the capacitor
  const TRcChargerParts Parts;
  const double LineHigh, LineLow;

private:
  TFirstOrder FNode;
  bool FCharging = false;
};

// Get C: an astable CMOS 555 on its own supply, R2 from its output to threshold and trigger and
// the capacitor under test from there to ground; period 1.386 R2 C. Its open-drain discharge
// output, pulled up to the supply, drives CTS (high for the first half). It runs whatever the
// port's outputs do.
struct TOscillatorParts {
  double R2 = 1e6, C = 7.215e-9;  // about 100 Hz
};

class TOscillator final : public TBenchCircuit {
public:
  explicit TOscillator(const TOscillatorParts& Parts = {}) : Parts(Parts) {}
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
  const TOscillatorParts Parts;
};

// Get U: with DTR on, a ramp falls from UMax toward UMin with the time constant R C; each input
// is high while its voltage lies above the ramp. With DTR off the ramp returns to UMax within a
// millisecond or so, and it starts there. The voltages are those of a transistor stage (Get H):
// CTS and DCD at the ends of the collector resistor RC (from the supply +U), DSR and RI at the ends
// of the base resistor RB (fed from a trimmer on +U, so DSR lies below CTS).
struct TRampParts {
  double UMax = 7.5, UMin = -7.5, R = 1e5, C = 1e-7;
  double UCTS = 6, UDSR = 1.2, URI = 0.6, UDCD = 3;
  double RC = 1000, RB = 10000;
};

class TRampComparators final : public TBenchCircuit {
public:
  explicit TRampComparators(const TRampParts& Parts = {});
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
  void OutputsWritten(const TBenchOutputs& Out) override;
  double Ramp() const;
  const TRampParts Parts;

private:
  TFirstOrder FRamp;
  bool FFalling = false;
};

// In 8: a 74HC165 holding a byte, bit 0 at its serial output, RTS and DTR through inverters. While
// RTS is on it loads the byte (bit 0 shows on DCD at once); once RTS is off, each falling edge of
// DTR shifts the next bit out, zeros after the eighth. A sample taken after each rising edge of DTR
// thus reads bit 0 first.
class TParallelInRegister final : public TBenchCircuit {
public:
  explicit TParallelInRegister(uint8_t Byte = 0xA5) : Byte(Byte) {}
  uint8_t Byte;
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
  void OutputsWritten(const TBenchOutputs& Out) override;

private:
  bool FClock = false;
  uint16_t FShift = 0;  // the bits still to come out, the one on DCD lowest
};

// Out 8: a 74HC164 whose clear input lies on RTS: with RTS on, each rising edge of DTR shifts in
// the data on TxD; RTS off clears it. The bench also keeps the bits it took, in order.
class TSerialInRegister final : public TBenchCircuit {
public:
  static constexpr size_t MaxBits = size_t(1) << 20;
  TBenchInputs Inputs(const TBenchOutputs&) override { return {}; }
  void OutputsWritten(const TBenchOutputs& Out) override;
  std::vector<uint8_t> Bits;
  uint8_t Register = 0;  // the last eight bits since the clear, the latest in the top bit (QA)

private:
  bool FClock = false;
};

// The Generator tab's RC filter on DTR and RTS. The bench keeps every change of the two lines
// with its time, so that a played signal can be checked edge by edge.
class TOutputRecorder final : public TBenchCircuit {
public:
  struct TEdge {
    int64_t Ns;
    bool RTS, DTR;
  };
  static constexpr size_t MaxEdges = size_t(1) << 20;

  // Room for Capacity changes is taken and written once here, so that keeping an edge during a
  // run never allocates or faults in a page: the recorder must not delay the loop it records.
  explicit TOutputRecorder(size_t Capacity = MaxEdges);
  TBenchInputs Inputs(const TBenchOutputs&) override { return {}; }
  void OutputsWritten(const TBenchOutputs& Out) override;
  // The changes so far (at most the capacity; later ones are only counted).
  std::vector<TEdge> Edges;
  size_t EdgeCount = 0;

private:
  bool FRTS = false, FDTR = false;
};

enum class TBenchSetup {
  Open, Loopback, ProbeSources, GeneratorFilter, RcCharger, RampComparators, FrequencySources, Oscillator,
  ParallelInRegister, SerialInRegister
};

// The parts on the bench, for every setup.
struct TBenchParts {
  double LineHigh = 11.5, LineLow = -11.5;  // the voltages of an output line switched on and off
  TSignalSourceSettings Probe;
  TRcChargerParts GetR;
  TOscillatorParts GetC;
  TRampParts GetU;  // Get U and Get H
  TSignalSourceSettings GetF{1000, 330, 7, false, 50};
  uint8_t In8Byte = 0xA5;
};

// The parts that newly wired circuits get; the defaults until they are set.
const TBenchParts& BenchParts();
void SetBenchParts(const TBenchParts& Parts);

// The circuit for a setup, with the given parts; null for an open connector.
std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup, const TBenchParts& Parts = BenchParts());
