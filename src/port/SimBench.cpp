/*
 * Emulates a 16550 register file for each UART in FUarts and dispatches each port access by its
 * offset from the UART's base. The divisor-latch bit of LCR switches offsets 0 and 1 between the
 * divisor bytes and the data and interrupt-enable registers. Modem-status reads first sample the
 * inputs, either from internal loop-back or from the wired circuit, and latch delta bits against
 * the levels of the previous look. Writes to LCR or MCR pass the new pin outputs to the circuit
 * and then sample the inputs again.
 */
#include "port/SimBench.h"

namespace {
// 16550 register offsets.
enum : uint16_t { RegData = 0, RegIer = 1, RegIir = 2, RegLcr = 3, RegMcr = 4, RegLsr = 5, RegMsr = 6, RegScr = 7 };
constexpr uint8_t LcrDivisorLatch = 0x80;
constexpr uint8_t McrOut1 = 0x04, McrOut2 = 0x08, McrLoop = 0x10;
constexpr uint8_t LsrIdle = 0x60;  // transmit holding register and transmitter empty

uint8_t LevelBits(const TBenchInputs& In) {
  return (In.DCD ? PortBits::MsrDcd : 0) | (In.RI ? PortBits::MsrRi : 0) | (In.DSR ? PortBits::MsrDsr : 0) |
         (In.CTS ? PortBits::MsrCts : 0);
}
}  // namespace

// Each UART spans eight addresses from its base; null means no UART answers, which ReadPort turns
// into 0xFF.
TSimBench::TUart* TSimBench::UartAt(uint16_t Address) {
  for (TUart& Uart : FUarts)
    if (Address >= Uart.Base && Address < Uart.Base + 8) return &Uart;
  return nullptr;
}

bool TSimBench::Wired(const TUart& Uart) const {
  // Only one UART can be wired: the one whose line control sits at LineControlAddress, and only
  // while a port is selected and a circuit is set.
  return FCircuit && PortSelected() && Uart.Base + 3 == LineControlAddress;
}

namespace {
// What the pins carry: in loop-back mode the outputs stay inside the chip.
TBenchOutputs PinOutputs(uint8_t Lcr, uint8_t Mcr) {
  TBenchOutputs Out;
  // Bit 4 of MCR is loop-back, so every pin output stays off.
  if (Mcr & 0x10) return Out;
  Out.RTS = Mcr & PortBits::McrRts;
  Out.DTR = Mcr & PortBits::McrDtr;
  Out.Break = Lcr & PortBits::LcrBreak;
  return Out;
}
}  // namespace

void TSimBench::SetCircuit(std::unique_ptr<TBenchCircuit> Circuit) {
  FCircuit = std::move(Circuit);
  // A null circuit makes Wired false, so FCircuit is never called through null here.
  for (const TUart& Uart : FUarts)
    if (Wired(Uart)) FCircuit->OutputsWritten(PinOutputs(Uart.Lcr, Uart.Mcr));
}

void TSimBench::SampleInputs(TUart& Uart) {
  TBenchInputs In;
  if (Uart.Mcr & McrLoop) {
    // Internal loop-back: the outputs feed the inputs inside the chip, the pins are quiet.
    In.CTS = Uart.Mcr & PortBits::McrRts;
    In.DSR = Uart.Mcr & PortBits::McrDtr;
    In.RI = Uart.Mcr & McrOut1;
    In.DCD = Uart.Mcr & McrOut2;
  } else if (Wired(Uart)) {
    In = FCircuit->Inputs(PinOutputs(Uart.Lcr, Uart.Mcr));
  }
  const uint8_t Levels = LevelBits(In);
  const uint8_t Changed = Levels ^ Uart.Levels;
  // Deltas accumulate until the next modem-status read. CTS, DSR and DCD latch on any change, RI
  // only on its falling edge: a level of 0x40 followed by 0x00 sets 0x04.
  if (Changed & PortBits::MsrCts) Uart.Deltas |= 0x01;
  if (Changed & PortBits::MsrDsr) Uart.Deltas |= 0x02;
  if ((Uart.Levels & PortBits::MsrRi) && !(Levels & PortBits::MsrRi)) Uart.Deltas |= 0x04;
  if (Changed & PortBits::MsrDcd) Uart.Deltas |= PortBits::MsrDeltaDcd;
  Uart.Levels = Levels;
}

uint8_t TSimBench::ReadPort(uint16_t Address) {
  TUart* Uart = UartAt(Address);
  if (!Uart) return 0xFF;
  const bool Latch = Uart->Lcr & LcrDivisorLatch;
  switch (Address - Uart->Base) {
    case RegData: return Latch ? Uart->DivisorLow : Uart->Receive;
    case RegIer: return Latch ? Uart->DivisorHigh : Uart->Ier;
    // With the FIFO enabled (FCR bit 0), the FIFO bits are reported as well: 0xC1 instead of 0x01.
    case RegIir: return (Uart->Fcr & 0x01) ? 0xC1 : 0x01;  // no interrupt pending
    case RegLcr: return Uart->Lcr;
    case RegMcr: return Uart->Mcr;
    case RegLsr: return LsrIdle;
    case RegMsr: {
      SampleInputs(*Uart);
      const uint8_t Status = Uart->Levels | Uart->Deltas;
      // Reading clears the latched deltas, so each change is reported once.
      Uart->Deltas = 0;
      return Status;
    }
    default: return Uart->Scr;
  }
}

void TSimBench::WritePort(uint16_t Address, uint8_t Value) {
  TUart* Uart = UartAt(Address);
  if (!Uart) return;
  const bool Latch = Uart->Lcr & LcrDivisorLatch;
  switch (Address - Uart->Base) {
    case RegData:
      if (Latch) Uart->DivisorLow = Value;  // transmitted data goes nowhere
      break;
    case RegIer:
      if (Latch)
        Uart->DivisorHigh = Value;
      else
        Uart->Ier = Value & 0x0F;
      break;
    case RegIir: Uart->Fcr = Value; break;
    case RegLcr:
      Uart->Lcr = Value;
      // The circuit learns the new outputs before the inputs are sampled, so a change they cause
      // latches its delta bits at once.
      if (Wired(*Uart)) FCircuit->OutputsWritten(PinOutputs(Uart->Lcr, Uart->Mcr));
      SampleInputs(*Uart);
      break;
    case RegMcr:
      // Keeps the low five bits, which include the loop-back bit.
      Uart->Mcr = Value & 0x1F;
      if (Wired(*Uart)) FCircuit->OutputsWritten(PinOutputs(Uart->Lcr, Uart->Mcr));
      SampleInputs(*Uart);
      break;
    case RegScr: Uart->Scr = Value; break;
    default: break;  // line and modem status are read-only here
  }
}
