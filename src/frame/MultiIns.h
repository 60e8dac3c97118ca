#pragma once
// One running instance per program file. The first start holds a lock and listens on a local
// socket in the user's runtime folder ($XDG_RUNTIME_DIR, made private by the login session); a
// later start of the same program file hands its command line over that socket and ends. The
// running instance comes to the front (unless minimized) and reads the handed-over command line
// as if it had been given at its own start.
//
// The lock is an flock on a file beside the socket: the system drops it when a process ends in
// any way, so a socket left behind by a crash never blocks the next start. Only processes of the
// same user can reach the socket (a private folder, a socket only the owner may use, and the
// peer's user checked on every connection, on both sides).
//
// Every handover is answered: taken (the later start ends), not now (the running instance is
// starting or ending: the later start tries again), or refused (the later start says why and
// ends). A later start that gets no answer tries again until it is answered or the lock is free,
// and then runs as the first.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

class TInstanceGuard {
public:
  // What the running instance does with a handed-over command line (the program's name first).
  using THandover = std::function<void(const std::vector<std::string>& Arguments)>;
  // Whether the running instance can take a command line now; false while it starts or ends.
  using TReady = std::function<bool()>;
  // Called again and again while a later start waits for an answer or the lock; false gives up.
  using TWaiting = std::function<bool()>;

  // The guard of the instances named Name, with its lock and socket in the private folder Dir.
  TInstanceGuard(const std::string& Dir, const std::string& Name, THandover Handover, TReady Ready = {});
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  // True when this process is the first: it then listens for later starts. False when another
  // instance runs and took Arguments, refused them (reported), or Waiting gave up (reported).
  bool Claim(const std::vector<std::string>& Arguments, const TWaiting& Waiting = {});
  const std::string& SocketName() const { return FSocketName; }
  // At the program's end: later starts are no longer answered, so that none hands its command
  // line to an instance that would drop it; they wait for the lock and then run as the first.
  void StopListening();

  // The largest command line handed over; larger ones are refused with a message on both sides.
  static constexpr long long MaxHandoverBytes = 16ll << 20;

private:
  enum THandoverResult { hrTaken, hrLater, hrRefused, hrNoAnswer };
  THandoverResult HandOver(const std::string& Message, const TWaiting& Waiting);
  void Listen();
  void Accept();
  void Receive(QLocalSocket* Peer);
  // The socket's name as the system takes it: a name too long for a socket address is reached
  // through the folder's open handle.
  std::string ReachableSocketName();

  std::string FDir;
  std::string FLockName;
  std::string FSocketName;
  THandover FHandover;
  TReady FReady;
  int FLockHandle = -1;
  int FDirHandle = -1;
  std::unique_ptr<QLocalServer> FServer;
};

// The instance name of a program file: its file name and a digest of its full name (a socket's
// path must stay short, and two copies of the program in different folders are two programs).
std::string InstanceName(const std::string& ExeFile);

// The folder of the lock and the socket: $XDG_RUNTIME_DIR when it is a folder of this user closed
// to all others, else AppTempDir. Note receives why the runtime folder was not taken (empty when
// it was).
std::string InstanceDir(std::string& Note);

// The program's guard on ExeFileName. False when another instance runs; Arguments (the
// process's, the program's name first) have then been handed over, or the reason why not has
// been reported, and the caller ends the process with exit code 1.
bool InitInstance(const std::vector<std::string>& Arguments);
// At the start of the program's end: later starts no longer hand over but wait to be the first.
void StopInstanceHandovers();
// Closes the socket and drops the lock at the end of the program.
void DoneInstance();
// Whether the running instance can take a handed-over command line: its main window exists and
// it is not ending.
bool ReadyForHandover();
// What the running instance does on a handover: brings the main window to the front unless it is
// minimized, then reads the command line.
void TakeHandedOverCommandLine(const std::vector<std::string>& Arguments);
