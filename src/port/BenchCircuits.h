#pragma once
// The circuits of the simulated bench, one per tab picture.

#include <memory>

#include "port/SimBench.h"

// The Test tab's loop-back plug: RTS to CTS; DTR to DSR and DCD; TxD (break) to RI.
class TLoopbackPlug final : public TBenchCircuit {
public:
  TBenchInputs Inputs(const TBenchOutputs& Out) override;
};

enum class TBenchSetup { Open, Loopback };

// The circuit for a setup; null for an open connector.
std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup);
