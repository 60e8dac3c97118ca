#pragma once
// The ioctl seam of the tty backend: keeps the modem bits and records the calls; a call fails
// with FailWith when set, the break calls with BreakFailsWith (a driver without break).

#include <sys/ioctl.h>

// The other output bits of a built-in port's modem control, as <asm/termios.h> numbers them
// (that header clashes with <termios.h>).
#ifndef TIOCM_OUT1
#define TIOCM_OUT1 0x2000
#define TIOCM_OUT2 0x4000
#define TIOCM_LOOP 0x8000
#endif

#include "port/TtyPortIo.h"

struct TFakeTtyLines final : TTtyLines {
  static constexpr int OutputBits = TIOCM_DTR | TIOCM_RTS | TIOCM_OUT1 | TIOCM_OUT2 | TIOCM_LOOP;
  int Bits = TIOCM_DTR | TIOCM_RTS;  // as Linux leaves them after open
  bool Break = true;
  int FailWith = 0;
  int BreakFailsWith = 0;
  int Calls = 0;
  int BreakCalls = 0;

  int GetModemBits(int& Out) override {
    ++Calls;
    Out = Bits;
    return FailWith;
  }
  int SwitchModemBits(int Lines, bool On) override {
    ++Calls;
    if (!FailWith) Bits = On ? Bits | Lines : Bits & ~Lines;
    return FailWith;
  }
  int SetBreak(bool On) override {
    ++Calls;
    ++BreakCalls;
    if (BreakFailsWith) return BreakFailsWith;
    if (!FailWith) Break = On;
    return FailWith;
  }
};
