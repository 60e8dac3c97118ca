/*
 * Measures a square wave on one line from three successive changes of it in the probe records, and
 * writes the result for each line that changes at a record.
 */
#include "instruments/ProbeCycle.h"

#include "instruments/Probe.h"
#include "instruments/ProbeNavigation.h"
#include "instruments/ProbeTimeAxis.h"
#include "instruments/ProbeView.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"

long double TProbeCycle::Frequency() const {
  // Zero when there is no period, not a division by zero.
  return Period > 0 ? (long double)PerformanceFrequency / Period : 0;
}

bool CycleAt(int Line, int32_t Record, TProbeCycle& Cycle) {
  if (!ChangesAt(Line, Record)) return false;
  // Start, Middle and End are three successive changes of Line, so the two spans between them make
  // one full cycle.
  int32_t Start = Record, Middle = NextChange(Line, Record), End = Middle >= 0 ? NextChange(Line, Middle) : -1;
  if (End < 0) {  // the last full cycle ends here
    End = Record;
    Middle = PreviousChange(Line, End);
    Start = Middle >= 0 ? PreviousChange(Line, Middle) : -1;
    if (Start < 0) return false;
  }
  const long double First = RecordTicks(Middle) - RecordTicks(Start), Second = RecordTicks(End) - RecordTicks(Middle);
  Cycle.Period = First + Second;
  // The level after Start says which span was high: changes at 0, 250 and 1000 ticks, high after
  // 0, give Period 1000 and High 250, a duty of 25 %.
  Cycle.High = ProbeRecords[size_t(Start)].Inp[Line] ? First : Second;
  return Cycle.Period > 0;
}

std::string CycleReadout(int32_t Record, const std::string& DecimalSeparator) {
  std::string Text;
  TProbeCycle Cycle;
  for (int Line = 0; Line < 4; ++Line) {
    if (!CycleAt(Line, Record, Cycle)) continue;
    Text += std::string(Text.empty() ? "" : "; ") + LineNames[Line] + ": period " +
            FormatCounterSeconds(FractionalTicksToSeconds(Cycle.Period), DecimalSeparator) + " s, " +
            FormatMeasured(Cycle.Frequency(), Cycle.Period, DecimalSeparator) + " Hz, duty " +
            FormatFixed(Cycle.Duty() * 100, 1, DecimalSeparator) + " %";
  }
  return Text;
}
