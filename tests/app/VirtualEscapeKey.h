#pragma once
// An Escape key on the virtual clock, in place of the desktop's while it lives: the test says when
// it goes down and up.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "tabparts/EscapeKey.h"
#include "clock/Clock.h"

class TVirtualEscapeKey final : public TEscapeKeyboard {
public:
  TVirtualEscapeKey() : FPrevious(SetEscapeKeyboard(this)) {}
  ~TVirtualEscapeKey() override { SetEscapeKeyboard(FPrevious); }

  // Down at DownNs, up again at UpNs (virtual nanoseconds).
  void Tap(int64_t DownNs, int64_t UpNs) { FPresses.emplace_back(DownNs, UpNs); }
  void Hold(int64_t DownNs) { Tap(DownNs, std::numeric_limits<int64_t>::max()); }

  void BeginRun() override { FLastLook = ClockNanoseconds(); }
  void EndRun() override {}
  bool PressedSinceLastLook() override {
    const int64_t Now = ClockNanoseconds(), Last = std::exchange(FLastLook, Now);
    return std::any_of(FPresses.begin(), FPresses.end(), [&](auto& P) { return P.first > Last && P.first <= Now; });
  }
  bool DownNow() override {
    const int64_t Now = ClockNanoseconds();
    return std::any_of(FPresses.begin(), FPresses.end(), [&](auto& P) { return P.first <= Now && Now < P.second; });
  }

private:
  TEscapeKeyboard* FPrevious;
  std::vector<std::pair<int64_t, int64_t>> FPresses;
  int64_t FLastLook = 0;
};
