/*
 * Builds the generator's toggle schedule from its settings and plays it on DTR and RTS.
 * BuildSchedule fixes the sample length T and the period in counter ticks, makes sure of the sine
 * table and hands off to the PWM, PFM or impulse builder, which fill Intervals and, for the sines,
 * the simulated filter voltage and its range. RunSchedule toggles both lines at deadlines summed
 * from its start, cycling through Intervals, until GeneratorRunning is cleared.
 */
#include "instruments/Generator.h"

#include <cmath>
#include <limits>

#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "port/RS232.h"
#include "port/RealTime.h"
#include "port/SleepSpin.h"

long double LineHighVoltage = 11.5L;
long double LineLowVoltage = -11.5L;
std::vector<int16_t> SineTable;
bool GeneratorRunning = false;
TGeneratorProgress GeneratorProgress;

namespace {
constexpr long double TwoPi = 6.283185307179586476925286766559L;

// Rounds halves to even.
int64_t Round64(long double X) { return static_cast<int64_t>(RoundHalfEven(X)); }

// The sine at phase index p of 256 per period: the table entry at 4p.
int Sample(int Phase) { return EnsureSineTable()[4 * (Phase & 255)]; }

// One on and one off interval per sample; the on share of the unrounded slice follows the sine, so
// a sample of 0 gives half the slice, and Off fills the rest of the rounded T.
void BuildPwm(const TGeneratorSettings& S, TSchedule& Out, long double F) {
  const long double Slice = F / (Out.Samples * S.F);  // F / (n f), unrounded
  const long double Rc = S.R * S.C * F;
  long double Voltage = 0;
  Out.ModelMax = -2147483648.0L;
  Out.ModelMin = 2147483647.0L;
  for (int i = 0; i < Out.Samples; ++i) {
    // The phase sits mid-sample and a quarter period on: with SPP 3, sample 0 reads phase (128 >>
    // 3) + 64 = 80 of 256.
    const int Phase = ((((i * 256) + 128) >> S.SPP) + 64) % 256;
    const int64_t On = Round64(Slice * (Sample(Phase) + 32768) / 65536);
    // The filter is modelled linearly: each interval moves the voltage by its ticks times the line
    // voltage over RC in ticks, clamped at that line's voltage.
    Voltage = std::min(Voltage + On * LineHighVoltage / Rc, LineHighVoltage);
    Out.Model.push_back(Voltage);
    Out.ModelMax = std::max(Out.ModelMax, Voltage);
    const int64_t Off = Out.T - On;
    Voltage = std::max(Voltage + Off * LineLowVoltage / Rc, LineLowVoltage);
    Out.ModelMin = std::min(Out.ModelMin, Voltage);
    Out.Model.push_back(Voltage);
    Out.Intervals.push_back(On);
    Out.Intervals.push_back(Off);
  }
}

// Each sample stays on or goes off, whichever lands nearer the scaled sine; only a change pushes
// the run of ticks so far, so settings that never change leave Intervals empty and RunSchedule
// plays nothing.
void BuildPfm(const TGeneratorSettings& S, TSchedule& Out, long double F) {
  const long double Rc = S.R * S.C * F;
  long double Voltage = 0;
  bool On = true;
  int64_t Accumulator = 0;
  for (int i = 0; i < Out.Samples; ++i) {
    // With SPP 3, sample 0 aims at phase 256 >> 3 = 32, the end of its own sample.
    const int Phase = (((i + 1) * 256) >> S.SPP) % 256;
    const long double Target = Sample(Phase) * S.U / 32768;
    const long double Up = std::min(Voltage + Out.T * LineHighVoltage / Rc, LineHighVoltage);
    const long double Down = std::max(Voltage + Out.T * LineLowVoltage / Rc, LineLowVoltage);
    const bool Next = !(std::fabs(Up - Target) > std::fabs(Down - Target));  // a tie gives on
    Out.Model.push_back(Voltage);
    Accumulator += Out.T;
    if (Next != On) {
      Out.Intervals.push_back(Accumulator);  // includes the sample that found the change
      Accumulator = 0;
    }
    On = Next;
    Voltage = On ? Up : Down;
    Out.ModelMax = std::max(Out.ModelMax, Voltage);
    Out.ModelMin = std::min(Out.ModelMin, Voltage);
  }
}

void BuildImpulse(const TGeneratorSettings& S, TSchedule& Out, long double F) {
  Out.ModelMin = LineLowVoltage;
  Out.ModelMax = LineHighVoltage;
  // On is Ratio / (1 + Ratio) of a period: at 10 Hz with a 10 MHz counter and Ratio 1, On and Off
  // are both 500000 ticks.
  const int64_t On = Round64(F / ((1 / S.Ratio + 1) * S.F));
  Out.Intervals = {On, Round64(F / S.F) - On};
}
}  // namespace

void MakeSineTable(int16_t* Table, int Count, int Amplitude) {
  // Entries peak at Amplitude - 1, so the default 32768 keeps them within int16_t.
  for (int i = 0; i < Count; ++i)
    Table[i] = static_cast<int16_t>(RoundHalfEven(std::sin(TwoPi * i / Count) * (Amplitude - 1)));
}

const std::vector<int16_t>& EnsureSineTable() {
  if (SineTable.empty()) {
    SineTable.resize(1024);
    MakeSineTable(SineTable.data());
  }
  return SineTable;
}

TSchedule BuildSchedule(const TGeneratorSettings& Settings) {
  TSchedule Out;
  const long double F = static_cast<long double>(PerformanceFrequency);
  Out.Samples = 1 << Settings.SPP;
  Out.T = Round64(F / (Out.Samples * Settings.F));
  // T rounds to 0 when a sample is under half a tick, e.g. a 10 MHz counter, SPP 3 and a 10 MHz
  // output give 0.125; the schedule then stays empty.
  if (Out.T == 0) return Out;
  Out.Period = Round64(F / Settings.F);
  EnsureSineTable();
  switch (Settings.Type) {
    case stSinePWM: BuildPwm(Settings, Out, F); break;
    case stSinePFM: BuildPfm(Settings, Out, F); break;
    default: BuildImpulse(Settings, Out, F); break;
  }
  return Out;
}

int ValueToRow(long double V, int H, long double ModelMin, long double ModelMax) {
  if (ModelMax == ModelMin) return 0;
  // A nearly empty range puts values outside it arbitrarily far off: clamp them to rows far
  // enough off the picture that lines towards them still look straight, yet within int.
  const long double Limit = 1 << 24;
  // Rows count down from ModelMin at row H - 1.
  long double Height = H * (V - ModelMin) / (ModelMax - ModelMin);
  if (!(Height > -Limit)) Height = -Limit;  // also NaN
  if (Height > Limit) Height = Limit;
  return (H - 1) - static_cast<int>(RoundHalfEven(Height));
}

void RunSchedule(const TSchedule& Schedule, TLoopWindow& Window) {
  const size_t Count = Schedule.Intervals.size();
  if (Count == 0) {
    GeneratorRunning = false;
    return;
  }
  const TRealTimeScope RealTime;
  TSleepSpin Sleeper;
  const int64_t* Intervals = Schedule.Intervals.data();
  // Both lines start off, so the first toggle turns them on.
  LineState.DTR = 0;
  LineState.RTS = 0;
  int64_t Toggles = 0;
  const int64_t Start = PerformanceCounter();
  int64_t Deadline = Start, NextLook = Start, Now = Start;
  size_t Entry = 0;
  GeneratorProgress = {0, Start, Start};
  // A look records the progress at its reading before handling Escape, which may clear
  // GeneratorRunning and so end both the wait and the loop.
  auto Look = [&](int64_t At) {
    GeneratorProgress = {Toggles, Start, At};
    BusyLoopLook(Window, NextLook);
  };
  while (GeneratorRunning) {
    LineState.DTR ^= 1;
    LineState.RTS ^= 1;
    WriteOutputLines();
    ++Toggles;
    Deadline += Intervals[Entry];
    // After the last interval the schedule repeats from the first.
    if (++Entry == Count) Entry = 0;
    Now = WaitLooking(Deadline, NextLook, GeneratorRunning, Look, &Sleeper);
  }
  // The final progress ends at the last reading, which after a stop may fall before Deadline.
  GeneratorProgress = {Toggles, Start, Now};
}
