#include "frame/MultiIns.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frame/CommonParams.h"
#include "base/ErrorCode.h"
#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "frame/MsgDlg.h"
#include "services/Params.h"

namespace {
// A peer that takes longer than this to hand over its command line is dropped.
constexpr int HandoverTimeLimitMs = 5000;
// How long a later start waits between two tries, and for one step of a try.
constexpr int RetryPauseMs = 50;
constexpr int WaitStepMs = 100;
// The length before the command line: 8 bytes, least significant first.
constexpr int LengthBytes = 8;
// The running instance's answers.
constexpr char AnswerTaken = 'A', AnswerLater = 'L', AnswerRefused = 'R';

// The arguments travel as UTF-8, each ended by a NUL byte, so that none is split or joined anew.
std::string PackArguments(const std::vector<std::string>& Arguments) {
  std::string Bytes;
  for (const std::string& Argument : Arguments) Bytes += Argument + '\0';
  return Bytes;
}

std::vector<std::string> UnpackArguments(const QByteArray& Bytes) {
  std::vector<std::string> Arguments;
  for (const QByteArray& Piece : Bytes.split('\0')) Arguments.push_back(Piece.toStdString());
  if (!Arguments.empty()) Arguments.pop_back();  // after the last NUL
  return Arguments;
}

std::string LengthPrefix(unsigned long long Length) {
  std::string Prefix(LengthBytes, '\0');
  for (int i = 0; i < LengthBytes; ++i) Prefix[i] = char((Length >> (8 * i)) & 0xFF);
  return Prefix;
}

unsigned long long ReadLength(const QByteArray& Bytes) {
  unsigned long long Length = 0;
  for (int i = LengthBytes; i-- > 0;) Length = Length << 8 | static_cast<unsigned char>(Bytes[i]);
  return Length;
}

bool PeerIsThisUser(int Handle) {
  struct ucred Credentials {};
  socklen_t Size = sizeof Credentials;
  return getsockopt(Handle, SOL_SOCKET, SO_PEERCRED, &Credentials, &Size) == 0 && Credentials.uid == geteuid();
}

// A folder of this user that no one else may enter or change.
bool IsOwnPrivateDir(const std::string& Dir, std::string& Why) {
  struct stat Info;
  if (stat(Dir.c_str(), &Info) != 0) {
    Why = "does not exist (" + ErrorCodeToText(errno) + ")";
    return false;
  }
  if (!S_ISDIR(Info.st_mode)) {
    Why = "is not a folder";
    return false;
  }
  if (Info.st_uid != geteuid() || (Info.st_mode & 077) != 0) {
    char Mode[8];
    std::snprintf(Mode, sizeof Mode, "%04o", unsigned(Info.st_mode & 07777));
    Why = "is not private to this user (owner " + std::to_string(Info.st_uid) + ", mode " + Mode + ")";
    return false;
  }
  return true;
}

std::unique_ptr<TInstanceGuard> ProgramGuard;
}  // namespace

std::string InstanceName(const std::string& ExeFile) {
  const QByteArray Digest = QCryptographicHash::hash(QByteArray::fromStdString(ExeFile), QCryptographicHash::Sha256);
  return ExtractFileName(ExeFile) + "-" + Digest.toHex().left(16).toStdString();
}

TInstanceGuard::TInstanceGuard(const std::string& Dir, const std::string& Name, THandover Handover, TReady Ready)
    : FDir(Dir),
      FLockName(Dir + Name + ".lock"),
      FSocketName(Dir + Name + ".socket"),
      FHandover(std::move(Handover)),
      FReady(std::move(Ready)) {}

TInstanceGuard::~TInstanceGuard() {
  FServer.reset();  // closing removes the socket file
  if (FDirHandle >= 0) close(FDirHandle);
  if (FLockHandle >= 0) close(FLockHandle);
}

std::string TInstanceGuard::ReachableSocketName() {
  if (FSocketName.size() < sizeof(sockaddr_un::sun_path)) return FSocketName;
  // The folder's handle stands for its long name; it lives as long as the guard.
  if (FDirHandle < 0) FDirHandle = open(FDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (FDirHandle < 0) return FSocketName;
  return "/proc/self/fd/" + std::to_string(FDirHandle) + "/" + ExtractFileName(FSocketName);
}

bool TInstanceGuard::Claim(const std::vector<std::string>& Arguments, const TWaiting& Waiting) {
  // Not inherited by programs we start (the browser), which would otherwise keep the lock.
  FLockHandle = open(FLockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (FLockHandle < 0) {
    ReportIOError(FLockName, errno);
    return true;  // no guard is better than no program
  }
  const std::string Message = PackArguments(Arguments);
  // Another instance holds the lock: it may still be on its way to listening, busy, or ending.
  // Until it answers, this start tries again; once the lock is free, it is the first.
  while (flock(FLockHandle, LOCK_EX | LOCK_NB) != 0) {
    const THandoverResult Result = HandOver(Message, Waiting);
    if (Result == hrTaken || Result == hrRefused) {
      close(FLockHandle);
      FLockHandle = -1;
      return false;
    }
    if (Waiting && !Waiting()) {
      close(FLockHandle);
      FLockHandle = -1;
      std::fprintf(stderr, "Another instance runs, but it has not taken the command line; this start ends.\n");
      return false;
    }
    QThread::msleep(RetryPauseMs);
  }
  Listen();
  return true;
}

TInstanceGuard::THandoverResult TInstanceGuard::HandOver(const std::string& Message, const TWaiting& Waiting) {
  if (Message.size() > size_t(MaxHandoverBytes)) {
    ReportError("The command line of %1 bytes is too long to hand over to the running instance (at most %2 bytes).",
                {std::to_string(Message.size()), std::to_string(MaxHandoverBytes)});
    return hrRefused;
  }
  const std::string Name = ReachableSocketName();
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  if (Name.size() >= sizeof Address.sun_path) return hrNoAnswer;
  Name.copy(Address.sun_path, sizeof Address.sun_path - 1);
  const int Handle = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Handle < 0) return hrNoAnswer;
  struct TClose {
    int Handle;
    ~TClose() { close(Handle); }
  } Closing{Handle};
  // Nobody listens (the instance starts or ends) or someone else does: no answer.
  if (connect(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0 || !PeerIsThisUser(Handle))
    return hrNoAnswer;
  // One wait at a time, so that a waiting start can still give up.
  const auto WaitFor = [&](short Event) {
    while (true) {
      pollfd Poll{Handle, Event, 0};
      const int Ready = poll(&Poll, 1, WaitStepMs);
      if (Ready > 0) return true;
      if (Ready < 0 && errno != EINTR) return false;
      if (Waiting && !Waiting()) return false;
    }
  };
  const std::string Bytes = LengthPrefix(Message.size()) + Message;
  for (size_t Sent = 0; Sent < Bytes.size();) {
    if (!WaitFor(POLLOUT)) return hrNoAnswer;
    const ssize_t Done = send(Handle, Bytes.data() + Sent, Bytes.size() - Sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (Done < 0 && errno != EAGAIN && errno != EINTR) return hrNoAnswer;
    if (Done > 0) Sent += size_t(Done);
  }
  char Answer = 0;
  if (!WaitFor(POLLIN) || recv(Handle, &Answer, 1, 0) != 1) return hrNoAnswer;  // closed: it ends
  if (Answer == AnswerTaken) return hrTaken;
  if (Answer == AnswerRefused) {
    ReportError("The running instance refused the command line of %1 bytes handed over to it.",
                {std::to_string(Message.size())});
    return hrRefused;
  }
  return hrLater;
}

void TInstanceGuard::Listen() {
  // A socket file left by a crashed instance is replaced.
  FServer = std::make_unique<QLocalServer>();
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  const QString Name = QString::fromStdString(ReachableSocketName());
  QLocalServer::removeServer(Name);
  if (!FServer->listen(Name)) {
    ReportError("Can not listen for later starts on %1: %2", {FSocketName, FServer->errorString().toStdString()});
    return;
  }
  QObject::connect(FServer.get(), &QLocalServer::newConnection, [this] { Accept(); });
}

void TInstanceGuard::StopListening() {
  // Removes the socket file and drops the starts that wait for an answer; the lock stays until
  // the end. Those starts try again and run as the first once the lock is free.
  if (!FServer) return;
  for (QLocalSocket* Peer : FServer->findChildren<QLocalSocket*>()) Peer->abort();
  FServer->close();
}

void TInstanceGuard::Accept() {
  while (QLocalSocket* Peer = FServer->nextPendingConnection()) {
    QObject::connect(Peer, &QLocalSocket::disconnected, Peer, &QObject::deleteLater);
    if (!PeerIsThisUser(int(Peer->socketDescriptor()))) {
      MainLogAdd("A process of another user tried to hand over a command line", mlWarning);
      Peer->abort();
      continue;
    }
    QObject::connect(Peer, &QLocalSocket::readyRead, Peer, [this, Peer] { Receive(Peer); });
    QTimer::singleShot(HandoverTimeLimitMs, Peer, [Peer] {
      if (Peer->property("Answered").toBool()) return;
      MainLogAdd("A later start handed over no complete command line in time", mlWarning);
      Peer->abort();
    });
  }
}

void TInstanceGuard::Receive(QLocalSocket* Peer) {
  if (Peer->property("Answered").toBool()) return;
  if (Peer->bytesAvailable() < LengthBytes) return;
  const unsigned long long Length = ReadLength(Peer->peek(LengthBytes));
  const auto Answer = [Peer](char Reply) {
    Peer->setProperty("Answered", true);
    Peer->write(&Reply, 1);
    Peer->flush();
    Peer->disconnectFromServer();
  };
  if (Length > (unsigned long long)MaxHandoverBytes) {
    MainLogAdd("A later start handed over a command line of " + std::to_string(Length) + " bytes, more than the " +
                   std::to_string(MaxHandoverBytes) + " taken",
               mlWarning);
    Answer(AnswerRefused);
    return;
  }
  if (Peer->bytesAvailable() < qint64(LengthBytes + Length)) return;  // more to come
  Peer->read(LengthBytes);
  const QByteArray Bytes = Peer->read(qint64(Length));
  if (Bytes.isEmpty() || !Bytes.endsWith('\0')) {
    MainLogAdd("A later start handed over no complete command line", mlWarning);
    Answer(AnswerRefused);
    return;
  }
  // Starting or ending: the later start asks again, or becomes the first once we are gone.
  if (FReady && !FReady()) {
    Answer(AnswerLater);
    return;
  }
  // Answered before it acts, since acting may ask the user (a parameter's message).
  Answer(AnswerTaken);
  FHandover(UnpackArguments(Bytes));
}

std::string InstanceDir(std::string& Note) {
  Note.clear();
  const std::string Runtime = EnvironmentValue("XDG_RUNTIME_DIR");
  std::string Why = "is not set";
  if (!Runtime.empty() && IsOwnPrivateDir(Runtime, Why)) return Runtime.back() == '/' ? Runtime : Runtime + "/";
  Note = "The runtime folder XDG_RUNTIME_DIR " + (Runtime.empty() ? std::string() : "'" + Runtime + "' ") + Why +
         "; the single-instance lock is kept in '" + AppTempDir + "'";
  return AppTempDir;
}

bool InitInstance(const std::vector<std::string>& Arguments) {
  std::string Note;
  ProgramGuard = std::make_unique<TInstanceGuard>(InstanceDir(Note), InstanceName(ExeFileName),
                                                  TakeHandedOverCommandLine, ReadyForHandover);
  // A start that has to wait long for the running instance says so, and may be given up.
  QElapsedTimer Waited;
  Waited.start();
  QPointer<QMessageBox> Notice;
  bool GivenUp = false;
  const auto Waiting = [&] {
    if (!Notice && !GivenUp && Waited.hasExpired(3000)) {
      Notice = new QMessageBox(QMessageBox::Information, "Lintavo",
                               "Lintavo runs already, but has not taken this start's command line yet: it may be "
                               "busy with a measurement, or ending. This start goes on as soon as it can.",
                               QMessageBox::Cancel);
      Notice->setAttribute(Qt::WA_DeleteOnClose);
      QObject::connect(Notice.data(), &QMessageBox::finished, [&GivenUp] { GivenUp = true; });
      Notice->show();
    }
    QCoreApplication::processEvents();
    return !GivenUp;
  };
  const bool First = ProgramGuard->Claim(Arguments, Waiting);
  delete Notice.data();
  if (First) {
    if (!Note.empty()) MainLogAdd(Note, mlWarning);  // kept until the log exists
    // The end begins when the message loop ends; starts from then on wait to be the first.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { StopInstanceHandovers(); });
    return true;
  }
  ProgramGuard.reset();
  return false;
}

void StopInstanceHandovers() {
  if (ProgramGuard) ProgramGuard->StopListening();
}

void DoneInstance() { ProgramGuard.reset(); }

bool ReadyForHandover() {
  // A start during our own start-up (the socket listens from the first moment) is asked to try
  // again until the main window exists, which the parameters act on.
  const QWidget* Main = ProgramMainWindow();
  if (!Main || ProgramExitRequested()) return false;
  // A window closed by the user: the message loop is about to end.
  return !(Main->isHidden() && Main->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TakeHandedOverCommandLine(const std::vector<std::string>& Arguments) {
  if (QWidget* Main = ProgramMainWindow(); Main && !Main->isMinimized()) {
    Main->show();
    Main->raise();
    Main->activateWindow();
  }
  MainLogAdd("A later start handed over its command line", mlDebug);
  ReadCommandLine(Arguments);
}
