#include "frame/MultiIns.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "frame/Files.h"
#include "frame/LogEntry.h"
#include "frame/Msg.h"
#include "frame/MsgDlg.h"
#include "frame/Params.h"

namespace {
// A command line is small; a peer that sends more, or takes longer, is dropped.
constexpr qint64 MaxHandoverBytes = 65536;
constexpr int HandoverTimeLimitMs = 5000;
// How long a later start tries to reach the running instance (which may be starting itself).
constexpr int ConnectTimeLimitMs = 5000;

// The arguments travel as UTF-8, each ended by a NUL byte, so that none is split or joined anew.
QByteArray PackArguments(const std::vector<std::string>& Arguments) {
  QByteArray Bytes;
  for (const std::string& Argument : Arguments) Bytes += QByteArray::fromStdString(Argument) + '\0';
  return Bytes;
}

std::vector<std::string> UnpackArguments(const QByteArray& Bytes) {
  std::vector<std::string> Arguments;
  for (const QByteArray& Piece : Bytes.split('\0')) Arguments.push_back(Piece.toStdString());
  if (!Arguments.empty()) Arguments.pop_back();  // after the last NUL
  return Arguments;
}

bool PeerIsThisUser(QLocalSocket& Peer) {
  struct ucred Credentials {};
  socklen_t Size = sizeof Credentials;
  return getsockopt(int(Peer.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &Credentials, &Size) == 0 &&
         Credentials.uid == geteuid();
}

std::unique_ptr<TInstanceGuard> ProgramGuard;
}  // namespace

std::string InstanceName(const std::string& ExeFile) {
  const QByteArray Digest = QCryptographicHash::hash(QByteArray::fromStdString(ExeFile), QCryptographicHash::Sha256);
  return ExtractFileName(ExeFile) + "-" + Digest.toHex().left(16).toStdString();
}

TInstanceGuard::TInstanceGuard(const std::string& Dir, const std::string& Name, THandover Handover)
    : FLockName(Dir + Name + ".lock"), FSocketName(Dir + Name + ".socket"), FHandover(std::move(Handover)) {}

TInstanceGuard::~TInstanceGuard() {
  if (FServer) FServer->close();  // removes the socket file
  if (FLockHandle >= 0) close(FLockHandle);
}

bool TInstanceGuard::Claim(const std::vector<std::string>& Arguments) {
  // Not inherited by programs we start (the browser), which would otherwise keep the lock.
  FLockHandle = open(FLockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (FLockHandle < 0) {
    ReportIOError(FLockName, errno);
    return true;  // no guard is better than no program
  }
  if (flock(FLockHandle, LOCK_EX | LOCK_NB) == 0) {
    Listen();
    return true;
  }
  // Another instance holds the lock; it may still be on its way to listening, or be ending (it
  // no longer listens then, and this start becomes the first once its lock is dropped).
  QElapsedTimer Waited;
  Waited.start();
  QLocalSocket Socket;
  bool Connected = false;
  while (true) {
    Socket.connectToServer(QString::fromStdString(FSocketName), QIODevice::WriteOnly);
    Connected = Socket.waitForConnected(500);
    if (Connected) break;
    if (flock(FLockHandle, LOCK_EX | LOCK_NB) == 0) {
      Listen();
      return true;
    }
    if (Waited.hasExpired(ConnectTimeLimitMs)) break;
    QThread::msleep(50);
  }
  close(FLockHandle);
  FLockHandle = -1;
  if (!Connected) {
    std::fprintf(stderr, "Another instance runs, but it does not take the command line: %s\n",
                 Socket.errorString().toLocal8Bit().constData());
    return false;
  }
  Socket.write(PackArguments(Arguments));
  while (Socket.bytesToWrite() > 0 && Socket.waitForBytesWritten(1000)) {
  }
  Socket.disconnectFromServer();
  if (Socket.state() != QLocalSocket::UnconnectedState) Socket.waitForDisconnected(1000);
  return false;
}

void TInstanceGuard::Listen() {
  // A socket file left by a crashed instance is replaced.
  FServer = std::make_unique<QLocalServer>();
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(QString::fromStdString(FSocketName));
  if (!FServer->listen(QString::fromStdString(FSocketName)))
    ReportError("Can not listen for later starts on %1: %2", {FSocketName, FServer->errorString().toStdString()});
  QObject::connect(FServer.get(), &QLocalServer::newConnection, [this] { Accept(); });
}

void TInstanceGuard::StopListening() {
  if (FServer) FServer->close();  // removes the socket file; the lock stays until the end
}

void TInstanceGuard::Accept() {
  while (QLocalSocket* Peer = FServer->nextPendingConnection()) {
    QObject::connect(Peer, &QLocalSocket::disconnected, Peer, &QObject::deleteLater);
    if (!PeerIsThisUser(*Peer)) {
      MainLogAdd("A process of another user tried to hand over a command line", mlWarning);
      Peer->abort();
      continue;
    }
    QObject::connect(Peer, &QLocalSocket::readyRead, Peer, [Peer] {
      if (Peer->bytesAvailable() > MaxHandoverBytes) Peer->abort();
    });
    QObject::connect(Peer, &QLocalSocket::disconnected, Peer, [this, Peer] { Receive(Peer); });
    QTimer::singleShot(HandoverTimeLimitMs, Peer, [Peer] { Peer->abort(); });
  }
}

void TInstanceGuard::Receive(QLocalSocket* Peer) {
  const QByteArray Bytes = Peer->readAll();
  if (Bytes.isEmpty() || Bytes.size() > MaxHandoverBytes || !Bytes.endsWith('\0')) {
    MainLogAdd("A later start handed over no complete command line", mlWarning);
    return;
  }
  FHandover(UnpackArguments(Bytes));
}

bool InitInstance(const std::vector<std::string>& Arguments) {
  ProgramGuard = std::make_unique<TInstanceGuard>(AppTempDir, InstanceName(ExeFileName), TakeHandedOverCommandLine);
  if (ProgramGuard->Claim(Arguments)) return true;
  ProgramGuard.reset();
  return false;
}

void StopInstanceHandovers() {
  if (ProgramGuard) ProgramGuard->StopListening();
}

void DoneInstance() { ProgramGuard.reset(); }

void TakeHandedOverCommandLine(const std::vector<std::string>& Arguments) {
  // A start during our own start-up (the socket listens from the first moment) waits for the
  // main window, which the parameters act on.
  QWidget* Main = ProgramMainWindow();
  if (!Main) {
    QTimer::singleShot(200, QCoreApplication::instance(), [Arguments] { TakeHandedOverCommandLine(Arguments); });
    return;
  }
  if (!Main->isMinimized()) {
    Main->show();
    Main->raise();
    Main->activateWindow();
  }
  MainLogAdd("A later start handed over its command line", mlDebug);
  ReadCommandLine(Arguments);
}
