#pragma once
// Real-time scheduling of the runs that time line changes (generator, probe, measurements): with
// the option on, the running thread moves to SCHED_FIFO for the run, so that no ordinary process
// preempts it, and the process's memory is locked, so that no page fault lands inside the run.
// Normal scheduling comes back when the run ends, however it ends. A process that may not use
// SCHED_FIFO (it needs CAP_SYS_NICE or an RLIMIT_RTPRIO above 0) runs at normal priority and says
// so once in the main log.

#include <string>

// The option "RealTimeScheduling" of section "Options"; off unless the user switches it on.
extern bool RealTimeScheduling;

// The FIFO priority a run asks for: above every ordinary thread, below the kernel's interrupt
// threads (50), so that the machine keeps serving its devices.
inline constexpr int RealTimePriority = 10;

// The system calls behind the scope, replaceable for tests. Each call returns 0 or an errno.
class TSchedulingCalls {
public:
  virtual ~TSchedulingCalls() = default;
  // The highest SCHED_FIFO priority the process may take; 0 when it may take none.
  virtual int AllowedFifoPriority() = 0;
  virtual int GetThreadPolicy(int& Policy, int& Priority) = 0;
  virtual int SetThreadPolicy(int Policy, int Priority) = 0;
  virtual int LockMemory() = 0;
  virtual int UnlockMemory() = 0;
  // The share of each period that the kernel leaves to real-time threads, in percent
  // (sched_rt_runtime_us of sched_rt_period_us); 100 when it sets no limit.
  virtual int RealTimeSharePercent() = 0;
};

// Installs Calls (null: the system's own) and returns the ones installed before.
TSchedulingCalls* SetSchedulingCalls(TSchedulingCalls* Calls);

// For the length of a run. Scopes opened inside a run (a measurement started from a window
// message that the run processes) leave the outer scope in charge.
class TRealTimeScope {
public:
  TRealTimeScope();
  ~TRealTimeScope();
  TRealTimeScope(const TRealTimeScope&) = delete;
  TRealTimeScope& operator=(const TRealTimeScope&) = delete;

private:
  bool FOuter = false;
  bool FScheduled = false, FLocked = false;
  int FPolicy = 0, FPriority = 0;  // what the thread had before
};

// Whether the process may use SCHED_FIFO at all (for a window that offers the option).
bool RealTimeAllowed();

// True while a scope holds the thread in SCHED_FIFO.
bool RealTimeActive();
// The share of the processor a run in real-time may use without being stopped by the kernel, in
// percent, a little below the kernel's limit; 100 when there is no limit (or outside real-time).
int RealTimeBudgetPercent();

// The log lines that are written once in a process; tests start over with this.
void ResetRealTimeNotices();
