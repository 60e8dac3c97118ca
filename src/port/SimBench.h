#pragma once
// The simulated bench: a 16550 register file at each of the four standard base addresses, with a
// circuit wired to the connector of the selected port. Other addresses read 0xFF, like an empty
// bus. The circuit computes the input lines from the output lines (and, for circuits that need
// it, from the clock), so the bench behaves the same in real time and under a virtual clock.

#include <memory>

#include "port/PortIo.h"
#include "port/RS232.h"

struct TBenchOutputs {
  bool RTS = false, DTR = false, Break = false;
};

struct TBenchInputs {
  bool DCD = false, RI = false, DSR = false, CTS = false;
};

class TBenchCircuit {
public:
  virtual ~TBenchCircuit() = default;
  virtual TBenchInputs Inputs(const TBenchOutputs& Outputs) = 0;
  // The port wrote its output registers; called after every such write.
  virtual void OutputsWritten(const TBenchOutputs& Outputs) {}
};

class TSimBench final : public TPortIo {
public:
  uint8_t ReadPort(uint16_t Address) override;
  void WritePort(uint16_t Address, uint8_t Value) override;
  std::string DeviceId() const override { return "sim"; }

  // Wires a circuit to the selected port's connector; null leaves the connector open. The circuit
  // learns at once which outputs are on, as a real one would from the moment it is plugged in.
  void SetCircuit(std::unique_ptr<TBenchCircuit> Circuit);
  TBenchCircuit* Circuit() const { return FCircuit.get(); }

private:
  struct TUart {
    uint16_t Base = 0;
    uint8_t Receive = 0, Ier = 0, Fcr = 0, Lcr = 0, Mcr = 0, Scr = 0;
    uint8_t DivisorLow = 0x0C, DivisorHigh = 0;  // 9600 baud
    uint8_t Levels = 0;  // DCD, RI, DSR, CTS at the last look
    uint8_t Deltas = 0;  // delta bits latched since the last modem-status read
  };
  TUart* UartAt(uint16_t Address);
  void SampleInputs(TUart& Uart);
  bool Wired(const TUart& Uart) const;

  TUart FUarts[PortCount] = {{static_cast<uint16_t>(PortBaseTable[0])},
                             {static_cast<uint16_t>(PortBaseTable[1])},
                             {static_cast<uint16_t>(PortBaseTable[2])},
                             {static_cast<uint16_t>(PortBaseTable[3])}};
  std::unique_ptr<TBenchCircuit> FCircuit;
};
