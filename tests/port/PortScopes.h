#pragma once
// The port's globals as a start leaves them, at the start of a test and again at its end: one
// scope for each, so that a fixture names what it touches.

#include "port/PortIo.h"
#include "port/BenchCircuits.h"
#include "port/RS232.h"

// Every line flag off.
struct TLineStateScope {
  TLineStateScope() { LineState = {}; }
  ~TLineStateScope() { LineState = {}; }
};

// No port selected.
struct TSelectedPortScope {
  TSelectedPortScope() { SelectPort(-1); }
  ~TSelectedPortScope() { SelectPort(-1); }
};

// The empty bus as the active backend.
struct TActivePortScope {
  TActivePortScope() { SetActivePortIo(nullptr); }
  ~TActivePortScope() { SetActivePortIo(nullptr); }
};

// The simulated bench's parts as built.
struct TBenchPartsScope {
  TBenchPartsScope() { SetBenchParts({}); }
  ~TBenchPartsScope() { SetBenchParts({}); }
};
