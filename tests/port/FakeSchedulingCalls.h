#pragma once
// Scheduling calls that only keep the thread's state, installed for one test, with the option on.

#include <sched.h>

#include "port/RealTime.h"

struct TFakeSchedulingCalls final : TSchedulingCalls {
  TFakeSchedulingCalls() {
    FSaved = SetSchedulingCalls(this);
    RealTimeScheduling = true;
    ResetRealTimeNotices();
  }
  ~TFakeSchedulingCalls() override {
    SetSchedulingCalls(FSaved);
    RealTimeScheduling = false;
    ResetRealTimeNotices();
  }
  int AllowedFifoPriority() override { return Allowed; }
  int GetThreadPolicy(int& P, int& Prio) override {
    P = Policy;
    Prio = Priority;
    return 0;
  }
  int SetThreadPolicy(int P, int Prio) override {
    ++PolicyChanges;
    if (P == SCHED_FIFO && SetError != 0) return SetError;
    Policy = P;
    Priority = Prio;
    return 0;
  }
  int LockMemory() override {
    if (LockError == 0) Locked = true;
    return LockError;
  }
  int UnlockMemory() override {
    Locked = false;
    return 0;
  }

  int RealTimeSharePercent() override { return Share; }
  int Allowed = RealTimePriority;  // what the process may take
  int SetError = 0, LockError = 0;  // errors the calls give
  int Policy = SCHED_OTHER, Priority = 0;
  bool Locked = false;
  int Share = 95;  // the kernel's usual limit
  int PolicyChanges = 0;

private:
  TSchedulingCalls* FSaved;
};
