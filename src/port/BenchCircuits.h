#pragma once
// The circuits of the simulated bench, one per tab picture.

#include <memory>
#include <vector>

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

// The Generator tab's RC filter on DTR and RTS. The bench keeps every change of the two lines
// with its time, so that a played signal can be checked edge by edge.
class TOutputRecorder final : public TBenchCircuit {
public:
  struct TEdge {
    int64_t Ns;
    bool RTS, DTR;
  };
  static constexpr size_t MaxEdges = size_t(1) << 20;

  TBenchInputs Inputs(const TBenchOutputs&) override { return {}; }
  void OutputsWritten(const TBenchOutputs& Out) override;
  // The changes so far (at most MaxEdges; later ones are only counted).
  std::vector<TEdge> Edges;
  size_t EdgeCount = 0;

private:
  bool FRTS = false, FDTR = false;
};

enum class TBenchSetup { Open, Loopback, ProbeSources, GeneratorFilter };

// The circuit for a setup; null for an open connector.
std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup);
