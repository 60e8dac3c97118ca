#pragma once
// The measurements by timing line changes against known RC networks: resistance, capacitance,
// four voltages by a single-slope ramp (and from them a transistor's currents and gain), the
// frequencies of the four inputs, and the eight-bit clocked transfer in and out. Each runs for
// about two seconds and processes no window messages, except In 8: its frame of 16 clock steps
// lasts 16 s at 1 Hz, so it looks at the keyboard and the screen inside the frame.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "instruments/BusyLoop.h"
#include "clock/TickNumbers.h"

// Get R: RTS charges the known C through R up to the threshold of CTS.
struct TChargeTime {
  int64_t Ticks = 0;  // from switching RTS on to the last reading before CTS changed
  bool TimedOut = false;
  long double Seconds() const { return TicksToSeconds(Ticks); }
};
TChargeTime MeasureChargeTime();
// R = t / (-ln(1 - U / High) x C); U / High must lie between 0 and 1 (else the logarithm has no
// value or gives a negative R), which raises EMeasureError.
long double ResistanceFromTime(long double Seconds, long double U, long double C, long double High);

class EMeasureError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Get C: rising edges of CTS in a window of two seconds from the first one.
struct TEdgeCount {
  int64_t Count = 0;
  int64_t Ticks = 0;  // from the first edge to the last
};
TEdgeCount CountRisingEdges();
// C from the period, 1.386 R2 C: the Count - 1 periods between the first edge and the last take
// Ticks. Nullopt with fewer than two edges: no period was seen.
std::optional<long double> CapacitanceFrom(const TEdgeCount& Edges, long double R2);

// Get H.
struct TTransistorValues {
  long double IC = 0, IB = 0;
  std::optional<long double> Gain;  // empty for IB = 0
};
TTransistorValues ComputeTransistorGain(long double U1, long double U2, long double U3, long double U4, long double RC,
                                        long double RB);

// Get U: DTR starts the ramp; each input changes when the ramp crosses its voltage.
enum TRampLine { rlCTS, rlDSR, rlRI, rlDCD };
using TChangeTimes = std::array<int64_t, 4>;  // ticks; 0: no change seen
TChangeTimes RunVoltageRamp();
void SetRampIdle();  // RTS on, TxD and DTR off
// UMin + (UMax - UMin) e^(-t / tau), tau = R C F ticks.
long double RampVoltage(int64_t Ticks, long double UMin, long double UMax, long double R, long double C);

// Get F: rising edges of the four lines in a window that restarts at each line's first edge.
struct TFrequencyRun {
  std::array<int64_t, 4> Counts{};  // DCD, RI, DSR, CTS
  int64_t Passes = 0;
  int64_t Ticks = 0;
  // The rising edges of a line (0 DCD to 3 CTS), and the passes of the loop, per second; 0 for
  // no time.
  long double Hertz(int Line) const { return TicksToHertz(Counts[Line], Ticks); }
  long double PassHertz() const { return TicksToHertz(Passes, Ticks); }
};
TFrequencyRun RunFrequencyCount();

// Out 8: TxD data, DTR clock, RTS on; the byte then eight zeros, least significant bit first.
struct TTransferRun {
  int64_t Count = 0;  // bits sent, or clock toggles read
  int64_t Ticks = 0;
  int64_t Hertz() const { return RoundedHertz(Count, Ticks); }  // 0 for no time
};
TTransferRun RunOut8(uint8_t Byte, int64_t StepTicks);

// In 8: RTS load pulse, DTR clock, DCD data; one record per change of the byte read.
struct TIn8Record {
  int64_t Time;  // ticks from the start
  uint8_t Value;
};
inline constexpr size_t In8MaxRecords = 65536;
struct TIn8Run : TTransferRun {
  std::vector<TIn8Record> Records;
};
// Set while In 8 runs; clearing it (a second click, Escape, closing the window) ends the run at
// the next look. A frame cut short holds no byte; Count and Ticks cover the clock steps completed.
extern bool In8Running;
TIn8Run RunIn8(int64_t StepTicks, TLoopWindow& Looks);

// Switches DTR and RTS off (the "Clear" of In 8 and Out 8).
void ClearClockLines();
