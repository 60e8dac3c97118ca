/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly program end. The handler only writes the signal
 * number into a non-blocking pipe. A QSocketNotifier on the read end wakes the message loop, which
 * logs the signal and calls RequestProgramExit. A second signal while the end is pending restores
 * the default action and raises it again, ending the process at once. EndOnTerminationSignals
 * needs the QCoreApplication to exist already, because it parents the notifier.
 */
#include "frame/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "frame/CommonParams.h"
#include "base/LogEntry.h"

namespace {
// A signal handler may do almost nothing: it writes the signal's number into a pipe, and the
// message loop reads it there.
int PipeEnds[2] = {-1, -1};
volatile sig_atomic_t EndPending = 0;

// Only async-signal-safe calls are made here: signal, raise and write.
void OnTerminationSignal(int Signal) {
  if (EndPending) {
    signal(Signal, SIG_DFL);
    raise(Signal);
    return;
  }
  EndPending = 1;
  const unsigned char Number = static_cast<unsigned char>(Signal);
  [[maybe_unused]] const ssize_t Written = write(PipeEnds[1], &Number, 1);
}

void EndOnSignalInPipe() {
  unsigned char Number = 0;
  if (read(PipeEnds[0], &Number, 1) != 1) return;
  // Gives the name without its prefix, such as "TERM", or null for an unknown number.
  const char* Name = sigabbrev_np(Number);
  MainLogAdd(std::string("Ending on the system's request (SIG") + (Name ? Name : "?") + ")", mlInformation);
  RequestProgramExit();
}
}  // namespace

void EndOnTerminationSignals() {
  if (pipe2(PipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    MainLogAdd(std::string("Cannot watch for the system's end request: ") + strerror(errno), mlWarning);
    return;
  }
  auto* Notifier = new QSocketNotifier(PipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, [] { EndOnSignalInPipe(); });
  struct sigaction Action {};
  Action.sa_handler = OnTerminationSignal;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(Signal, &Action, nullptr);
}

bool ProgramEndRequested() { return EndPending != 0; }
