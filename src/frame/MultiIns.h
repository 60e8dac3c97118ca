#pragma once
// One running instance per program file. The first start holds a lock and listens on a local
// socket in the user's private temporary folder; a later start of the same program file hands
// its command line over that socket and ends. The running instance comes to the front (unless
// minimized) and reads the handed-over command line as if it had been given at its own start.
//
// The lock is an flock on a file beside the socket: the system drops it when a process ends in
// any way, so a socket left behind by a crash never blocks the next start. Only processes of the
// same user can reach the socket (a private folder, a socket only the owner may use, and the
// peer's user checked on every connection).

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

  // The guard of the instances named Name, with its lock and socket in the private folder Dir.
  TInstanceGuard(const std::string& Dir, const std::string& Name, THandover Handover);
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  // True when this process is the first: it then listens for later starts. False when another
  // instance runs: Arguments have been handed to it (or it could not be reached in time).
  bool Claim(const std::vector<std::string>& Arguments);
  const std::string& SocketName() const { return FSocketName; }
  // At the program's end: later starts are no longer heard, so that none hands its command line
  // to an instance that would drop it; they wait for the lock and then run as the first.
  void StopListening();

private:
  void Listen();
  void Accept();
  void Receive(QLocalSocket* Peer);

  std::string FLockName;
  std::string FSocketName;
  THandover FHandover;
  int FLockHandle = -1;
  std::unique_ptr<QLocalServer> FServer;
};

// The instance name of a program file: its file name and a digest of its full name (a socket's
// path must stay short, and two copies of the program in different folders are two programs).
std::string InstanceName(const std::string& ExeFile);

// The program's guard on ExeFileName in AppTempDir. False when another instance runs; Arguments
// (the process's, the program's name first) have then been handed over and the caller ends the
// process with exit code 1.
bool InitInstance(const std::vector<std::string>& Arguments);
// At the start of the program's end: later starts no longer hand over but wait to be the first.
void StopInstanceHandovers();
// Closes the socket and drops the lock at the end of the program.
void DoneInstance();
// What the running instance does on a handover: brings the main window to the front unless it is
// minimized, then reads the command line.
void TakeHandedOverCommandLine(const std::vector<std::string>& Arguments);
