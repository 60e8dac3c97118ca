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

// Get R: RTS charges the capacitor C through the resistor under test R toward the line voltage;
// CTS switches when the capacitor reaches the threshold. With RTS off it discharges through R.
class TRcCharger final : public TBenchCircuit {
public:
  double R = 470000, C = 1e-6, High = 11.5, Threshold = 2;
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
  void OutputsWritten(const TBenchOutputs& Out) override;
  double Voltage() const;

private:
  TFirstOrder FNode;
  bool FCharging = false;
};

// Get C: an astable oscillator of period 1.386 R2 C on CTS (high for the first half).
class TOscillator final : public TBenchCircuit {
public:
  double R2 = 1e6, C = 7.215e-9;  // about 100 Hz
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
};

// Get U: with DTR on, a ramp falls from UMax toward UMin with the time constant R C; each input
// is high while its voltage lies above the ramp. With DTR off the ramp returns to UMax within a
// millisecond or so. The voltages are those of a transistor stage (Get H): CTS and DCD at the
// ends of the collector resistor, DSR and RI at the ends of the base resistor.
class TRampComparators final : public TBenchCircuit {
public:
  double UMax = 7.5, UMin = -7.5, R = 1e5, C = 1e-7;
  double UCTS = 6, UDSR = 1.2, URI = 0.6, UDCD = 3;
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
  void OutputsWritten(const TBenchOutputs& Out) override;
  double Ramp() const;

private:
  TFirstOrder FRamp{7.5, 0, 7.5, 1};  // idle at UMax
  bool FFalling = false;
};

// In 8: a parallel-in shift register holding a byte. RTS on loads it; each rising edge of DTR
// puts the next bit, least significant first, on DCD.
class TParallelInRegister final : public TBenchCircuit {
public:
  uint8_t Byte = 0xA5;
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
  void OutputsWritten(const TBenchOutputs& Out) override;

private:
  bool FClock = false;
  int FNext = 0;
  bool FOutput = false;
};

// Out 8: a serial-in shift register enabled by RTS; each rising edge of DTR shifts in the data
// on TxD. It keeps the bits it took, in order.
class TSerialInRegister final : public TBenchCircuit {
public:
  static constexpr size_t MaxBits = size_t(1) << 20;
  TBenchInputs Inputs(const TBenchOutputs&) override { return {}; }
  void OutputsWritten(const TBenchOutputs& Out) override;
  std::vector<uint8_t> Bits;
  uint8_t Register = 0;  // the last eight bits, the latest in the top bit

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

  TBenchInputs Inputs(const TBenchOutputs&) override { return {}; }
  void OutputsWritten(const TBenchOutputs& Out) override;
  // The changes so far (at most MaxEdges; later ones are only counted).
  std::vector<TEdge> Edges;
  size_t EdgeCount = 0;

private:
  bool FRTS = false, FDTR = false;
};

enum class TBenchSetup {
  Open, Loopback, ProbeSources, GeneratorFilter, RcCharger, RampComparators, FrequencySources, Oscillator,
  ParallelInRegister, SerialInRegister
};

// The circuit for a setup; null for an open connector.
std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup);
