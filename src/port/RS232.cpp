/*
 * Maps a port index to its register addresses and moves the line flags between LineState and the
 * modem-status, line-control and modem-control registers.
 */
#include "port/RS232.h"

const uint32_t PortBaseTable[PortCount] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};

uint16_t ModemStatusAddress = 0;
uint16_t LineControlAddress = 0;
TLineState LineState = {};

void SelectPort(int Index) {
  if (Index < 0 || Index >= PortCount) {
    ModemStatusAddress = 0;
    LineControlAddress = 0;
    return;
  }
  const auto Base = static_cast<uint16_t>(PortBaseTable[Index]);
  // Modem status is base+6, line control base+3 and modem control base+4, so 0x3F8 gives 0x3FE and
  // 0x3FB.
  ModemStatusAddress = Base + 6;
  LineControlAddress = Base + 3;
}

bool PortSelected() { return ModemStatusAddress != 0; }

void ReadInputLines() {
  if (!PortSelected()) return;
  const uint8_t S = ReadPortByte(ModemStatusAddress);
  LineState.DCD = (S >> 7) & 1;
  LineState.RI = (S >> 6) & 1;
  LineState.DSR = (S >> 5) & 1;
  LineState.CTS = (S >> 4) & 1;
  LineState.RxD = (S >> 3) & 1;
}

void ReadOutputLines() {
  if (!PortSelected()) return;
  const uint8_t L = ReadPortByte(LineControlAddress);
  const uint8_t M = ReadPortByte(LineControlAddress + 1);
  LineState.TxD = (L >> 6) & 1;
  LineState.DTR = M & 1;
  LineState.RTS = (M >> 1) & 1;
}

void WriteOutputLines() {
  if (!PortSelected()) return;
  // Writes the whole line-control byte: break is bit 6 (64) and every other bit is written as 0.
  WritePortByte(LineControlAddress, LineState.TxD * 64);
  WritePortByte(LineControlAddress + 1, LineState.RTS * 2 + LineState.DTR);
}
