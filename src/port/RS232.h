#pragma once
// The serial port's registers as the instruments see them: the table of the four standard base
// addresses, the register addresses of the selected port, and the eight line flags that every
// instrument reads and writes.

#include <cstdint>

#include "port/PortIo.h"

inline constexpr int PortCount = 4;
extern const uint32_t PortBaseTable[PortCount];

// Register addresses of the selected port; 0 while no port is selected, and then the line
// routines touch no register.
extern uint16_t ModemStatusAddress;
extern uint16_t LineControlAddress;

// One byte per line, 0 or 1. RxD is bit 3 of the modem-status register (delta DCD); TxD means
// break is on.
struct TLineState {
  uint8_t DCD, RI, DSR, CTS, RxD;
  uint8_t RTS, DTR, TxD;
};
extern TLineState LineState;

// Bits of the registers in use.
namespace PortBits {
inline constexpr uint8_t LcrBreak = 0x40;
inline constexpr uint8_t McrDtr = 0x01;
inline constexpr uint8_t McrRts = 0x02;
inline constexpr uint8_t MsrDcd = 0x80;
inline constexpr uint8_t MsrRi = 0x40;
inline constexpr uint8_t MsrDsr = 0x20;
inline constexpr uint8_t MsrCts = 0x10;
inline constexpr uint8_t MsrDeltaDcd = 0x08;
}  // namespace PortBits

// Index 0..3 selects a port of the table; anything else deselects (no register is touched then).
void SelectPort(int Index);
bool PortSelected();

void ReadInputLines();
void ReadOutputLines();
void WriteOutputLines();
