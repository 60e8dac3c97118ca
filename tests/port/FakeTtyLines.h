#pragma once
// The ioctl seam of the tty backend: keeps the modem bits and records the calls; a call fails
// with FailWith when set (or from call FailFrom on), the break calls with BreakFailsWith (a driver
// without break). A modem call answers after ReadDelayNs or SwitchDelayNs, as a USB adapter does:
// a virtual clock advances by it, the real one is slept.

#include <sys/ioctl.h>

#include <cerrno>

// The other output bits of a built-in port's modem control, as <asm/termios.h> numbers them
// (that header clashes with <termios.h>).
#ifndef TIOCM_OUT1
#define TIOCM_OUT1 0x2000
#define TIOCM_OUT2 0x4000
#define TIOCM_LOOP 0x8000
#endif

#include <ctime>

#include "clock/Clock.h"
#include "port/TtyPortIo.h"

struct TFakeTtyLines final : TTtyLines {
  static constexpr int OutputBits = TIOCM_DTR | TIOCM_RTS | TIOCM_OUT1 | TIOCM_OUT2 | TIOCM_LOOP;
  int Bits = TIOCM_DTR | TIOCM_RTS;  // as Linux leaves them after open
  bool Break = true;
  int FailWith = 0;
  int BreakFailsWith = 0;
  int Calls = 0;
  int BreakCalls = 0;

  int64_t ReadDelayNs = 0, SwitchDelayNs = 0;
  int FailFrom = 0;  // 0: never

  int GetModemBits(int& Out) override {
    Answer(ReadDelayNs);
    Out = Bits;
    return Failure();
  }
  int SwitchModemBits(int Lines, bool On) override {
    Answer(SwitchDelayNs);
    if (!Failure()) Bits = On ? Bits | Lines : Bits & ~Lines;
    return Failure();
  }
  void Answer(int64_t DelayNs) {
    ++Calls;
    if (DelayNs <= 0) return;
    if (ClockDetail::Virtual) {
      ClockDetail::Virtual->Advance(DelayNs);
    } else {
      timespec Delay{time_t(DelayNs / 1000000000), long(DelayNs % 1000000000)};
      while (nanosleep(&Delay, &Delay) != 0) {
      }
    }
  }
  int Failure() const { return FailFrom > 0 && Calls >= FailFrom ? EIO : FailWith; }
  int SetBreak(bool On) override {
    ++Calls;
    ++BreakCalls;
    if (BreakFailsWith) return BreakFailsWith;
    if (!FailWith) Break = On;
    return FailWith;
  }
};
