#include "instruments/Measurements.h"

#include <cmath>

#include "clock/Clock.h"
#include "clock/TickNumbers.h"
#include "port/RS232.h"
#include "port/RealTime.h"
#include "port/SleepSpin.h"

// In real-time each measurement rests now and then once it has run a while (TSleepSpin), so that
// the kernel does not stop it for 50 ms in the middle of its two seconds.

namespace {
// Every measurement ends when more than two seconds have passed.
int64_t Window() { return 2 * PerformanceFrequency; }

// Waits Step ticks from Start; returns the last reading.
int64_t WaitTicks(int64_t Start, int64_t Step, TSleepSpin& Waits) {
  for (;;) {
    const int64_t Now = PerformanceCounter();
    if (Now >= Start + Step) return Now;
    Waits.SleepTowards(Now, Start + Step);
  }
}

void Write(uint8_t& Flag, uint8_t Value) {
  Flag = Value;
  WriteOutputLines();
}

uint8_t& Line(TRampLine Which) {
  switch (Which) {
    case rlCTS: return LineState.CTS;
    case rlDSR: return LineState.DSR;
    case rlRI: return LineState.RI;
    default: return LineState.DCD;
  }
}
}  // namespace

TChargeTime MeasureChargeTime() {
  const TRealTimeScope RealTime;
  TSleepSpin Rests;
  ReadInputLines();
  const uint8_t Before = LineState.CTS;
  Write(LineState.RTS, 1);
  TChargeTime Result;
  const int64_t Start = PerformanceCounter();
  int64_t Last = Start;
  for (;;) {
    ReadInputLines();
    if (LineState.CTS != Before) break;
    Last = PerformanceCounter();
    Rests.RestWhenDue(Last);
    if (Last - Start > Window()) {
      Result.TimedOut = true;
      break;
    }
  }
  Write(LineState.RTS, 0);
  Result.Ticks = Last - Start;
  return Result;
}

long double ResistanceFromTime(long double Seconds, long double U, long double C, long double High) {
  const long double Share = U / High;
  if (!(Share > 0 && Share < 1))
    throw EMeasureError("The threshold U must lie between 0 and the voltage +U of a line that is on: "
                        "ln(1 - U / +U) has no value otherwise.");
  return Seconds / (-std::log(1 - Share) * C);
}

TEdgeCount CountRisingEdges() {
  const TRealTimeScope RealTime;
  TSleepSpin Rests;
  ReadInputLines();
  TEdgeCount Result;
  int64_t Start = PerformanceCounter(), Now = Start, LastEdge = Start;
  for (;;) {
    const uint8_t Previous = LineState.CTS;
    ReadInputLines();
    Now = PerformanceCounter();
    if (LineState.CTS && !Previous) {
      if (Result.Count == 0) Start = Now;  // the window starts at the first edge
      LastEdge = Now;
      ++Result.Count;
    }
    Rests.RestWhenDue(Now);
    if (Now - Start > Window()) break;
  }
  Result.Ticks = LastEdge - Start;
  return Result;
}

std::optional<long double> CapacitanceFrom(const TEdgeCount& Edges, long double R2) {
  // Count edges bound only Count - 1 periods; taking them as Count periods over the whole window
  // reads far too low when only a few edges fit in it.
  if (Edges.Count < 2 || Edges.Ticks <= 0) return std::nullopt;
  const long double Period = TicksToSeconds(Edges.Ticks) / (Edges.Count - 1);
  return Period / (1.386L * R2);
}

TTransistorValues ComputeTransistorGain(long double U1, long double U2, long double U3, long double U4, long double RC,
                                        long double RB) {
  TTransistorValues V;
  V.IC = (U1 - U4) / RC;
  V.IB = (U2 - U3) / RB;
  if (V.IB != 0) V.Gain = V.IC / V.IB;
  return V;
}

void SetRampIdle() {
  LineState.RTS = 1;
  LineState.TxD = 0;
  LineState.DTR = 0;
  WriteOutputLines();
}

TChangeTimes RunVoltageRamp() {
  const TRealTimeScope RealTime;
  SetRampIdle();
  SleepMs(250);  // the ramp settles at its start
  TSleepSpin Rests;  // after the settling, which must not use up the free start of the ramp
  TChangeTimes Times{};
  ReadInputLines();
  uint8_t Remembered[4];
  for (int i = 0; i < 4; ++i) Remembered[i] = Line(TRampLine(i));
  Write(LineState.DTR, 1);  // the ramp starts
  const int64_t Start = PerformanceCounter();
  int64_t Now = Start;
  for (;;) {
    ReadInputLines();
    bool All = true;
    for (int i = 0; i < 4; ++i) {
      const uint8_t State = Line(TRampLine(i));
      if (State != Remembered[i] && Times[i] == 0) {
        Remembered[i] = State;
        Times[i] = Now - Start;  // the reading of the previous pass
      }
      All = All && Times[i] != 0;
    }
    if (All) break;
    Now = PerformanceCounter();
    Rests.RestWhenDue(Now);
    if (Now - Start > Window()) break;
  }
  Write(LineState.DTR, 0);
  return Times;
}

long double RampVoltage(int64_t Ticks, long double UMin, long double UMax, long double R, long double C) {
  const long double Tau = R * C * PerformanceFrequency;
  return UMin + (UMax - UMin) * std::exp(-Ticks / Tau);
}

TFrequencyRun RunFrequencyCount() {
  const TRealTimeScope RealTime;
  TSleepSpin Rests;
  ReadInputLines();
  TFrequencyRun Result;
  int64_t Start = PerformanceCounter(), Now = Start;
  for (;;) {
    const uint8_t Before[4] = {LineState.DCD, LineState.RI, LineState.DSR, LineState.CTS};
    ReadInputLines();
    Now = PerformanceCounter();
    const uint8_t After[4] = {LineState.DCD, LineState.RI, LineState.DSR, LineState.CTS};
    for (int i = 0; i < 4; ++i)
      if (After[i] && !Before[i]) {
        if (Result.Counts[i] == 0) {
          // A line's first edge restarts the shared window. The lines already counting start
          // again from this moment, so that no count holds edges from before the window.
          Start = Now;
          Result.Passes = 0;
          for (int64_t& Count : Result.Counts) Count = Count > 0 ? 1 : 0;
        }
        ++Result.Counts[i];
      }
    Rests.RestWhenDue(Now);
    if (Now - Start > Window()) break;
    ++Result.Passes;
  }
  Result.Ticks = Now - Start;
  return Result;
}

TTransferRun RunOut8(uint8_t Byte, int64_t StepTicks) {
  const TRealTimeScope RealTime;
  Write(LineState.RTS, 1);
  SleepMs(100);
  TSleepSpin Rests;  // its free start from the first clock step on
  int Bit = 0;
  TTransferRun Result;
  const int64_t Start = PerformanceCounter();
  int64_t Now = Start;
  for (;;) {
    if (!LineState.DTR) {
      // The data changes h after the falling edge and is stable at the rising one.
      Write(LineState.TxD, (Byte >> Bit) & 1);  // bits 8 to 15 of a byte are 0
      Now = WaitTicks(PerformanceCounter(), StepTicks, Rests);
      Bit = (Bit + 1) % 16;
      ++Result.Count;
    }
    Write(LineState.DTR, LineState.DTR ^ 1);
    Now = WaitTicks(PerformanceCounter(), StepTicks, Rests);
    if (Now - Start > Window()) break;
  }
  Result.Ticks = Now - Start;
  return Result;
}

bool In8Running = false;

TIn8Run RunIn8(int64_t StepTicks, TLoopWindow& Looks) {
  const TRealTimeScope RealTime;
  TSleepSpin Rests;
  TIn8Run Result;
  int Last = -1;
  In8Running = true;
  const int64_t Start = PerformanceCounter();
  int64_t Now = Start, NextLook = Start;
  auto Look = [&](int64_t) { BusyLoopLook(Looks, NextLook); };
  while (In8Running) {
    int Value = 0, Position = 0;
    LineState.DTR = 0;
    Write(LineState.RTS, 1);
    Write(LineState.RTS, 0);  // the load pulse
    for (int Toggle = 0; Toggle < 16 && In8Running; ++Toggle) {
      Write(LineState.DTR, LineState.DTR ^ 1);
      if (LineState.DTR) {
        ReadInputLines();
        Value |= LineState.DCD << Position++;
      }
      const int64_t StepEnd = PerformanceCounter() + StepTicks;
      Now = WaitLooking(StepEnd, NextLook, In8Running, Look, &Rests);
      // The rate counts whole steps only: a step cut short by a stop would count a toggle for
      // part of its time (a stop in the first step at 1 Hz read 2 Hz).
      if (Now < StepEnd) break;
      ++Result.Count;
      Result.Ticks = Now - Start;
    }
    if (!In8Running) break;
    if (Value != Last) {
      Last = Value;
      if (Result.Records.size() < In8MaxRecords) Result.Records.push_back({Now - Start, uint8_t(Value)});
    }
    if (Now - Start > Window()) break;
  }
  In8Running = false;
  return Result;
}

void ClearClockLines() {
  LineState.DTR = 0;
  LineState.RTS = 0;
  WriteOutputLines();
}
