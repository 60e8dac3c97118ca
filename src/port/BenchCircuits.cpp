#include "port/BenchCircuits.h"

TBenchInputs TLoopbackPlug::Inputs(const TBenchOutputs& Out) {
  TBenchInputs In;
  In.CTS = Out.RTS;
  In.DSR = Out.DTR;
  In.DCD = Out.DTR;
  In.RI = Out.Break;
  return In;
}

std::unique_ptr<TBenchCircuit> MakeBenchCircuit(TBenchSetup Setup) {
  switch (Setup) {
    case TBenchSetup::Loopback: return std::make_unique<TLoopbackPlug>();
    case TBenchSetup::Open: break;
  }
  return nullptr;
}
