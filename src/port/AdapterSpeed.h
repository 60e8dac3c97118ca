#pragma once
// What a tty device lets the instruments reach. On many USB adapters reading the status lines or
// switching an output is one USB transfer, a millisecond or so instead of the microsecond of a
// built-in port: the probe then makes one pass per read, and the generator cannot switch faster.
// Timed once when the device is opened: a few hundred reads and switches, within half a second.

#include <cstdint>
#include <string>

class TTtyLines;

struct TAdapterSpeed {
  int Reads = 0, Switches = 0;       // the calls timed
  int64_t ReadNs = 0, SwitchNs = 0;  // the median of each
  bool Measured() const { return Reads > 0 && Switches > 0; }
  // Status reads a second: the probe's passes, whose length is its time resolution.
  int64_t ReadsPerSecond() const { return ReadNs > 0 ? (1000000000 + ReadNs / 2) / ReadNs : 0; }
};

inline constexpr int AdapterSpeedCalls = 200;
inline constexpr int64_t AdapterSpeedBudgetNs = 400000000;

// Alternates reads of the modem bits with switches of DTR and RTS to off (where the device has
// just put them, so no line moves; the generator switches both in one call, too), up to Calls of
// each or until BudgetNs have passed. A call that fails ends the timing; what was timed counts.
TAdapterSpeed TimeAdapter(TTtyLines& Lines, int Calls = AdapterSpeedCalls, int64_t BudgetNs = AdapterSpeedBudgetNs);

// "2.50 ms" or "40 us": a short duration for the log and the Common tab.
std::string FormatShortDuration(int64_t Ns);
// The log line of a device's speed.
std::string AdapterSpeedText(const std::string& DeviceId, const TAdapterSpeed& Speed);
