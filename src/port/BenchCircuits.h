#pragma once
// The circuits of the simulated bench, one per tab picture.

#include <memory>

#include "port/SimBench.h"

// The Test tab's loop-back plug: RTS to CTS; DTR to DSR and DCD; TxD (break) to RI.
class TLoopbackPlug final : public TBenchCircuit {
public:
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
};

// The Probe tab's signal sources: square waves on DCD, DSR and CTS (0 Hz holds a line low) and a
// telephone ringing pattern on RI (0.4 s on, 0.2 s off, 0.4 s on, 2 s off).
struct TProbeSourceSettings {
  double DcdHz = 10;
  double DsrHz = 100;
  double CtsHz = 1000;
  bool Ring = true;
};

class TProbeSources final : public TBenchCircuit {
public:
  explicit TProbeSources(const TProbeSourceSettings& Settings);
  TBenchInputs Inputs(const TBenchOutputs& Out) override;

private:
  int64_t FDcdHalf, FDsrHalf, FCtsHalf;  // half periods in ns, 0 for a line held low
  bool FRing;
};

enum class TBenchSetup { Open, Loopback, ProbeSources };

// The circuit for a setup; null for an open connector.
std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup);
