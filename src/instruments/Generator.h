#pragma once
// The signal generator: a pulse schedule on DTR and RTS for a rectangular impulse train, or for
// a sine that an RC low-pass filter rebuilds from pulse-width (PWM) or pulse-frequency (PFM)
// modulation, with the simulated filter output for the preview, and the loop that plays it.

#include <cstdint>
#include <vector>

#include "instruments/BusyLoop.h"

// The voltages of an output line switched on and off ("+U [V]", "-U [V]").
extern long double LineHighVoltage;
extern long double LineLowVoltage;

// 1024 samples of round(32767 sin(2 pi i / 1024)), made by whoever needs them first.
extern std::vector<int16_t> SineTable;
void MakeSineTable(int16_t* Table, int Count = 1024, int Amplitude = 32768);
const std::vector<int16_t>& EnsureSineTable();

enum TSignalType { stImpuls = 0, stSinePWM = 1, stSinePFM = 2 };

struct TGeneratorSettings {
  int Type = stImpuls;       // the item index; anything else builds the impulse schedule
  long double F = 10;        // output frequency in Hz
  long double Ratio = 1;     // on-to-off
  long double R = 1000;      // filter resistance in Ohm
  long double C = 0.000001;  // filter capacity in F
  int SPP = 3;               // 2^SPP samples a period
  long double U = 1;         // sine amplitude in V (PFM)
};

struct TSchedule {
  int64_t T = 0;                    // ticks a sample; 0: nothing is drawn or played
  int64_t Period = 0;               // round(F / f), ticks a period
  int Samples = 0;                  // n = 2^SPP
  std::vector<int64_t> Intervals;   // ticks from toggle k to toggle k + 1
  std::vector<long double> Model;   // simulated filter output for the preview
  long double ModelMin = 0, ModelMax = 0;
};

TSchedule BuildSchedule(const TGeneratorSettings& Settings);

// The preview row of a voltage in a bitmap H rows high; 0 when the range is empty.
int ValueToRow(long double V, int H, long double ModelMin, long double ModelMax);

extern bool GeneratorRunning;

struct TGeneratorProgress {
  int64_t Toggles = 0;
  int64_t Start = 0;  // counter at the first toggle
  int64_t Now = 0;    // counter at the latest toggle
};
extern TGeneratorProgress GeneratorProgress;

// Plays the schedule on DTR and RTS (both on first) until GeneratorRunning is cleared; deadlines
// count from the start, so a late toggle does not delay the later ones. The looks fall inside the
// waits, so a stop during a long interval ends the run there; GeneratorProgress then counts the
// toggles made. The caller sets GeneratorRunning; an empty schedule plays nothing.
void RunSchedule(const TSchedule& Schedule, TLoopWindow& Window);
