#include "port/RealTime.h"

#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/ErrorCode.h"
#include "base/LogEntry.h"

bool RealTimeScheduling = false;

namespace {
bool HasSysNice() {
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &Header, Data) != 0) return false;
  return (Data[CAP_TO_INDEX(CAP_SYS_NICE)].effective & CAP_TO_MASK(CAP_SYS_NICE)) != 0;
}

class TSystemSchedulingCalls final : public TSchedulingCalls {
public:
  int AllowedFifoPriority() override {
    if (HasSysNice()) return RealTimePriority;
    rlimit Limit{};
    if (getrlimit(RLIMIT_RTPRIO, &Limit) != 0) return 0;
    if (Limit.rlim_cur == RLIM_INFINITY) return RealTimePriority;
    return static_cast<int>(std::min<rlim_t>(Limit.rlim_cur, RealTimePriority));
  }
  int GetThreadPolicy(int& Policy, int& Priority) override {
    sched_param Param{};
    const int Error = pthread_getschedparam(pthread_self(), &Policy, &Param);
    Priority = Param.sched_priority;
    return Error;
  }
  int SetThreadPolicy(int Policy, int Priority) override {
    sched_param Param{};
    Param.sched_priority = Priority;
    // Threads and programs started during a run (a file opened from the menu) begin at normal
    // scheduling instead of keeping the run's priority for their whole life.
    if (Policy == SCHED_FIFO) Policy |= SCHED_RESET_ON_FORK;
    const int Error = pthread_setschedparam(pthread_self(), Policy, &Param);
    // Only CAP_SYS_NICE may clear that flag again; without it the policy comes back with the flag.
    if (Error == EPERM && !(Policy & SCHED_RESET_ON_FORK))
      return pthread_setschedparam(pthread_self(), Policy | SCHED_RESET_ON_FORK, &Param);
    return Error;
  }
  int LockMemory() override { return mlockall(MCL_CURRENT | MCL_FUTURE) == 0 ? 0 : errno; }
  int UnlockMemory() override { return munlockall() == 0 ? 0 : errno; }
  int RealTimeSharePercent() override {
    const long long Runtime = ReadNumber("/proc/sys/kernel/sched_rt_runtime_us", 950000);
    const long long Period = ReadNumber("/proc/sys/kernel/sched_rt_period_us", 1000000);
    if (Runtime < 0 || Period <= 0 || Runtime >= Period) return 100;
    return static_cast<int>(Runtime * 100 / Period);
  }

private:
  // The number in a kernel setting's file, or Default when it cannot be read.
  static long long ReadNumber(const char* FileName, long long Default) {
    std::FILE* File = std::fopen(FileName, "r");
    if (!File) return Default;
    long long Value = Default;
    if (std::fscanf(File, "%lld", &Value) != 1) Value = Default;
    std::fclose(File);
    return Value;
  }
};

TSystemSchedulingCalls SystemCalls;
TSchedulingCalls* Calls = &SystemCalls;
int Depth = 0;
bool Active = false;
int Budget = 100;
bool RefusalLogged = false, LockFailureLogged = false;

void LogOnce(bool& Logged, const std::string& Line) {
  if (Logged) return;
  Logged = true;
  MainLogAdd(Line, mlWarning);
}

// Touches the stack a run may grow into, so that its pages exist (and are locked) before the run.
[[gnu::noinline]] void PreTouchStack() {
  volatile char Stack[128 * 1024];
  for (size_t At = 0; At < sizeof Stack; At += 4096) Stack[At] = 0;
}
}  // namespace

TSchedulingCalls* SetSchedulingCalls(TSchedulingCalls* NewCalls) {
  TSchedulingCalls* Old = Calls == &SystemCalls ? nullptr : Calls;
  Calls = NewCalls ? NewCalls : &SystemCalls;
  return Old;
}

bool RealTimeAllowed() { return Calls->AllowedFifoPriority() > 0; }

bool RealTimeActive() { return Active; }

int RealTimeBudgetPercent() { return Active ? Budget : 100; }

void ResetRealTimeNotices() { RefusalLogged = LockFailureLogged = false; }

TRealTimeScope::TRealTimeScope() {
  if (Depth++ > 0 || !RealTimeScheduling) return;
  FOuter = true;
  const int Priority = Calls->AllowedFifoPriority();
  if (Priority <= 0) {
    LogOnce(RefusalLogged,
            "Real-time scheduling is not allowed for this process (it needs CAP_SYS_NICE or an RTPRIO limit "
            "above 0): the runs go on at normal priority.");
    return;
  }
  if (const int Error = Calls->GetThreadPolicy(FPolicy, FPriority); Error != 0) {
    LogOnce(RefusalLogged, "Real-time scheduling is not possible: the thread's scheduling cannot be read (" +
                               ErrorCodeToText(Error) + "); the runs go on at normal priority.");
    return;
  }
  // Memory first: the lock faults in every page, which must not happen at real-time priority.
  if (const int Error = Calls->LockMemory(); Error == 0)
    FLocked = true;
  else
    LogOnce(LockFailureLogged, "The program's memory cannot be locked (" + ErrorCodeToText(Error) +
                                   "): page faults may delay the runs.");
  PreTouchStack();
  if (const int Error = Calls->SetThreadPolicy(SCHED_FIFO, Priority); Error != 0) {
    LogOnce(RefusalLogged, "Real-time scheduling was refused (" + ErrorCodeToText(Error) +
                               "): the runs go on at normal priority.");
    return;
  }
  FScheduled = Active = true;
  // A little below the kernel's limit: the thread's own count of its time and the kernel's
  // periods do not line up exactly. (Two points held in trials of several seconds here.)
  const int Share = Calls->RealTimeSharePercent();
  Budget = Share >= 100 ? 100 : std::max(1, Share - 2);
}

TRealTimeScope::~TRealTimeScope() {
  --Depth;
  if (!FOuter) return;
  if (FScheduled) {
    Calls->SetThreadPolicy(FPolicy, FPriority);
    Active = false;
  }
  if (FLocked) Calls->UnlockMemory();
}
