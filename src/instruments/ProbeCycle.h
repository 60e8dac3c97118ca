#pragma once
// The period, frequency and duty cycle of a line at one of its changes, from the changes around
// it: what a square wave on the line measures.

#include <cstdint>
#include <string>

struct TProbeCycle {
  long double Period = 0;  // counter ticks from a change to the next change in the same direction
  long double High = 0;    // ticks of that period at the high level
  long double Frequency() const;  // hertz
  double Duty() const { return Period > 0 ? double(High / Period) : 0; }
};

// The cycle that begins at Record's change of Line (with the two changes after it), or, near the
// end, the one that ends there; false when Record is no change of Line or too few changes lie
// around it.
bool CycleAt(int Line, int32_t Record, TProbeCycle& Cycle);

// "CTS: period 0.001 s, 1000 Hz, duty 25 %" for every line that changes at Record and has a
// cycle there, joined by "; "; empty when none has.
std::string CycleReadout(int32_t Record, const std::string& DecimalSeparator);
