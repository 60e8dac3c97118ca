/*
 * Measures how quickly a tty device answers status reads and output switches, and turns the result
 * into text. TimeAdapter alternates the two calls on the given lines, keeps the duration of each
 * call and sums up both lists by their median. FormatShortDuration and AdapterSpeedText then build
 * the log line from that result.
 */
#include "port/AdapterSpeed.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "clock/Clock.h"
#include "port/TtyPortIo.h"

namespace {
// Partly reorders the caller's vector. With an even count it takes the upper middle value, so {4,
// 1, 3, 2} gives 3. An empty list gives 0.
int64_t Median(std::vector<int64_t>& Values) {
  if (Values.empty()) return 0;
  std::nth_element(Values.begin(), Values.begin() + Values.size() / 2, Values.end());
  return Values[Values.size() / 2];
}
}  // namespace

TAdapterSpeed TimeAdapter(TTtyLines& Lines, int Calls, int64_t BudgetNs) {
  std::vector<int64_t> Reads, Switches;
  Reads.reserve(size_t(std::max(Calls, 0)));
  Switches.reserve(size_t(std::max(Calls, 0)));
  const int64_t Start = ClockNanoseconds();
  // The budget is checked only before each pair, so the last pair may end after the budget has
  // passed.
  for (int i = 0; i < Calls && ClockNanoseconds() - Start < BudgetNs; ++i) {
    int Bits = 0;
    int64_t Before = ClockNanoseconds();
    if (Lines.GetModemBits(Bits) != 0) break;
    Reads.push_back(ClockNanoseconds() - Before);
    Before = ClockNanoseconds();
    // A failed switch leaves one more read counted than switches.
    if (Lines.SwitchModemBits(TIOCM_DTR | TIOCM_RTS, false) != 0) break;
    Switches.push_back(ClockNanoseconds() - Before);
  }
  TAdapterSpeed Speed;
  Speed.Reads = int(Reads.size());
  Speed.Switches = int(Switches.size());
  Speed.ReadNs = Median(Reads);
  Speed.SwitchNs = Median(Switches);
  return Speed;
}

std::string FormatShortDuration(int64_t Ns) {
  // Not through printf, which follows the C locale's decimal separator.
  char Text[32];
  const auto Fixed = [&](double Value, int Places, const char* Unit) {
    return std::string(Text, std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, Places).ptr) + Unit;
  };
  if (Ns >= 1000000) return Fixed(double(Ns) / 1e6, 2, " ms");
  if (Ns >= 1000) return Fixed(double(Ns) / 1e3, 0, " us");
  return std::to_string(Ns) + " ns";
}

std::string AdapterSpeedText(const std::string& DeviceId, const TAdapterSpeed& Speed) {
  if (!Speed.Measured()) return "The device " + DeviceId + " could not be timed.";
  return "The device " + DeviceId + " reads its status lines in " + FormatShortDuration(Speed.ReadNs) + " (" +
         std::to_string(Speed.ReadsPerSecond()) + " reads/s: the probe's resolution) and switches an output in " +
         FormatShortDuration(Speed.SwitchNs) + " (the generator's shortest interval); median of " +
         std::to_string(Speed.Reads) + " reads and " + std::to_string(Speed.Switches) + " switches.";
}
