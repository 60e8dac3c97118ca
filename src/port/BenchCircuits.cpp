#include "port/BenchCircuits.h"

#include <algorithm>
#include <cmath>

#include "port/Clock.h"

TBenchInputs TLoopbackPlug::Inputs(const TBenchOutputs& Out) {
  TBenchInputs In;
  In.CTS = Out.RTS;
  In.DSR = Out.DTR;
  In.DCD = Out.DTR;
  In.RI = Out.Break;
  return In;
}

namespace {
int64_t HalfPeriodNs(double Hz) { return Hz > 0 ? std::max<int64_t>(1, std::llround(5e8 / Hz)) : 0; }
bool SquareWave(int64_t Now, int64_t Half) { return Half > 0 && (Now / Half) % 2 == 1; }

bool Ringing(int64_t Now) {
  const int64_t InCadence = Now % 3000000000;
  return InCadence < 400000000 || (InCadence >= 600000000 && InCadence < 1000000000);
}
}  // namespace

TProbeSources::TProbeSources(const TProbeSourceSettings& Settings)
    : FDcdHalf(HalfPeriodNs(Settings.DcdHz)),
      FDsrHalf(HalfPeriodNs(Settings.DsrHz)),
      FCtsHalf(HalfPeriodNs(Settings.CtsHz)),
      FRing(Settings.Ring) {}

TBenchInputs TProbeSources::Inputs(const TBenchOutputs&) {
  const int64_t Now = ClockNanoseconds();
  TBenchInputs In;
  In.DCD = SquareWave(Now, FDcdHalf);
  In.DSR = SquareWave(Now, FDsrHalf);
  In.CTS = SquareWave(Now, FCtsHalf);
  In.RI = FRing && Ringing(Now);
  return In;
}

void TOutputRecorder::OutputsWritten(const TBenchOutputs& Out) {
  if (Out.RTS == FRTS && Out.DTR == FDTR) return;
  FRTS = Out.RTS;
  FDTR = Out.DTR;
  ++EdgeCount;
  if (Edges.size() < MaxEdges) Edges.push_back({ClockNanoseconds(), Out.RTS, Out.DTR});
}

std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup) {
  switch (Setup) {
    case TBenchSetup::Loopback: return std::make_unique<TLoopbackPlug>();
    case TBenchSetup::ProbeSources: return std::make_unique<TProbeSources>(TProbeSourceSettings());
    case TBenchSetup::GeneratorFilter: return std::make_unique<TOutputRecorder>();
    case TBenchSetup::Open: break;
  }
  return nullptr;
}
