#include "frame/WebUpdate.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <array>
#include <atomic>
#include <memory>

#include "frame/ExecuteFile.h"
#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "services/ProjectInfo.h"
#include "numeric/DParser.h"
#include "numeric/ParserMsg.h"
#include "numeric/Utf.h"

namespace {
// A silent server must never hold the start-up (where the check runs before the window exists)
// or the menu's check for long.
int DownloadTimeLimitMs = 10000;
// A version file is a line of text; anything larger is not one.
constexpr int64_t MaxVersionFileBytes = 4096;

// The menu's check while it runs, and whether the program is ending: its messages are then
// no longer shown.
QPointer<QThread> RunningCheck;
std::atomic<bool> Ending{false};

// Dialogs and the log belong to the user-interface thread; a worker hands them over and waits.
void RunOnUserThread(const std::function<void()>& Action) {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App || QThread::currentThread() == App->thread())
    Action();
  else if (!Ending)
    QMetaObject::invokeMethod(App, Action, Qt::BlockingQueuedConnection);
}

std::string Trimmed(const std::string& Text) {
  const size_t First = Text.find_first_not_of(" \t\r\n");
  if (First == std::string::npos) return {};
  return Text.substr(First, Text.find_last_not_of(" \t\r\n") - First + 1);
}

std::string DurationText(int Milliseconds) {
  if (Milliseconds % 1000 == 0) return std::to_string(Milliseconds / 1000) + " s";
  return std::to_string(Milliseconds) + " ms";
}

// The parts of a version text: major, minor, release, build.
std::array<int32_t, 4> ReadVersion(const std::string& Text) {
  // What follows a "+" (a build tag) is no part of the number.
  const std::string Number = Text.substr(0, Text.find('+'));
  std::array<int32_t, 4> Parts{};
  size_t Start = 0;
  for (size_t Index = 0; Index < Parts.size() && Start <= Number.size(); ++Index) {
    // Major, minor and release end at a "."; the build takes the rest.
    size_t End = Index < 3 ? Number.find('.', Start) : std::string::npos;
    if (End == std::string::npos) End = Number.size();
    TParserMessages Messages;
    const int32_t Value =
        IntegerFromText(Trimmed(Number.substr(Start, End - Start)), false, 0, 0, 2147483647, 1, &Messages);
    for (size_t Message = 0; Message < Messages.Count(); ++Message)
      if (Messages[Message].MsgType >= mlError) return Parts;  // this part and the later ones stay 0
    Parts[Index] = Value;
    Start = End + 1;
  }
  return Parts;
}
}  // namespace

int SetDownloadTimeLimit(int Milliseconds) {
  std::swap(Milliseconds, DownloadTimeLimitMs);
  return Milliseconds;
}

void DownloadFile(const std::string& Url, const std::string& FileName, int64_t MaxBytes) {
  RunOnUserThread([&] { MainLogAdd("Download file \"" + Url + "\"", mlDebug); });
  bool Deleted = true;
  if (FileExists(FileName)) RunOnUserThread([&] { Deleted = DeleteFileEx(FileName); });
  if (!Deleted) throw EDownloadError("The old copy " + FileName + " can not be deleted");
  QFile File(QString::fromStdString(FileName));
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EDownloadError(FileName + ": " + File.errorString().toStdString());

  // A fresh client for every download, on the calling thread. Its network thread may be kept
  // busy by a server that sends without end (headers or body): destroying the client then waits
  // up to 5 s for that thread, so a client whose transfer we cut off is left to end by itself and
  // the time limit holds for the whole transfer.
  auto Client = std::make_unique<QNetworkAccessManager>();
  Client->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkRequest Request(QUrl(QString::fromStdString(Url)));
  Request.setMaximumRedirectsAllowed(10);
  std::unique_ptr<QNetworkReply> Reply(Client->get(Request));
  std::string Failure;
  const auto Fail = [&](const std::string& Reason) {
    if (Failure.empty()) Failure = Reason;
    Reply->abort();
  };
  const auto CutOff = [&] {
    Reply.reset();
    (void)Client.release();  // see above: not waited for
  };
  const auto Store = [&] {
    const QByteArray Chunk = Reply->readAll();
    if (File.size() + Chunk.size() > MaxBytes)
      Fail("The file at " + Url + " is larger than " + std::to_string(MaxBytes) + " bytes");
    else if (File.write(Chunk) != Chunk.size())
      Fail(FileName + ": " + File.errorString().toStdString());
  };
  QObject::connect(Reply.get(), &QNetworkReply::readyRead, Store);
  QTimer Limit;
  Limit.setSingleShot(true);
  QObject::connect(&Limit, &QTimer::timeout,
                   [&] { Fail("No complete answer from the server within " + DurationText(DownloadTimeLimitMs)); });
  QEventLoop Loop;
  QObject::connect(Reply.get(), &QNetworkReply::finished, &Loop, &QEventLoop::quit);
  Limit.start(DownloadTimeLimitMs);
  if (!Reply->isFinished()) Loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The wait also ends when the thread's event loops are told to quit (the program's quit during
  // the start-up's check): what arrived so far is no download.
  if (!Reply->isFinished()) Fail("The download was ended before the server's answer was complete");
  if (Failure.empty() && Reply->error() == QNetworkReply::NoError) Store();
  File.close();
  if (!Failure.empty()) {
    CutOff();
    throw EDownloadError(Failure);
  }
  if (Reply->error() != QNetworkReply::NoError) throw EDownloadError(Reply->errorString().toStdString());
  RunOnUserThread([&] { MainLogAdd("Downloaded " + std::to_string(File.size()) + " bytes", mlDebug); });
}

std::string GetWebVersion(const std::string& WebFolder) {
  const std::string Url = WebFolder + "version.txt";
  const std::string LocalCopy = AppTempDir + "version.txt";
  try {
    DownloadFile(Url, LocalCopy, MaxVersionFileBytes);
    std::u16string Text;
    bool Read = false;
    RunOnUserThread([&] {
      Read = ReadStringFromFile(LocalCopy, Text);
      DeleteFileEx(LocalCopy);
    });
    if (!Read) throw EDownloadError("The downloaded file can not be read");
    // The version is the first line; the dialogs show it as it stands.
    const std::string Version = Utf16ToUtf8(Text);
    return Trimmed(Version.substr(0, Version.find_first_of("\r\n", Version.find_first_not_of(" \t\r\n"))));
  } catch (const std::exception& Error) {
    RunOnUserThread([&] {
      if (FileExists(LocalCopy)) DeleteFileEx(LocalCopy);
      ReportWarning("%1, can not receive project version from %2!", {Trimmed(Error.what()), Url});
    });
    return "?";
  }
}

int CompareVersions(const std::string& WebVersion, const std::string& OwnVersion) {
  const std::array<int32_t, 4> Web = ReadVersion(WebVersion), Own = ReadVersion(OwnVersion);
  for (size_t Index = 0; Index < Web.size(); ++Index)
    if (Web[Index] != Own[Index]) return Web[Index] > Own[Index] ? 1 : -1;
  return 0;
}

std::string UpdateWebFolder() { return ProjectInfo(piWeb); }

void CheckForUpdate(bool Interactive, const std::string& WebFolder) {
  if (WebFolder.empty()) {
    const std::string Text = "This build has no web folder to check for a newer version.";
    RunOnUserThread([&] {
      if (Interactive)
        ReportInformation(Text);
      else
        MainLogAdd(Text, mlInformation);
    });
    return;
  }
  const std::string WebVersion = GetWebVersion(WebFolder);
  if (WebVersion == "?") return;  // warned already
  const std::string Own = ProjectInfo(piProductVersion);
  const int Order = CompareVersions(WebVersion, Own);
  RunOnUserThread([&] {
    if (Order < 0) {
      ReportWarning("You are using newer version " + Own + " that version " + WebVersion + " on the web!");
    } else if (Order > 0) {
      // The browser downloads the archive and the user decides what to do with it.
      if (Confirm("New version " + WebVersion + " is available. Your version is " + Own +
                      ". Do you want to download it?",
                  ButtonSet({dbYes, dbNo})) == dbYes)
        ExecuteFile(WebFolder + ProjectInfo(piInternalName) + ".zip");
    } else if (Interactive) {
      ReportInformation("You are using the latest version " + Own + ".");
    }
  });
}

QThread* CheckForUpdateInBackground(QAction* MenuItem, std::function<void()> Finished, const std::string& WebFolder) {
  const QPointer<QAction> Item(MenuItem);
  if (Item) Item->setEnabled(false);
  QThread* Worker = QThread::create([WebFolder] { CheckForUpdate(true, WebFolder); });
  QObject::connect(Worker, &QThread::finished, QCoreApplication::instance(), [Item, Finished] {
    if (Item) Item->setEnabled(true);
    if (Finished) Finished();
  });
  QObject::connect(Worker, &QThread::finished, Worker, &QObject::deleteLater);
  RunningCheck = Worker;
  Worker->start();
  return Worker;
}

void EndUpdateCheck() {
  if (!RunningCheck) return;
  Ending = true;
  // A message handed over just before still needs this thread to be shown and answered.
  while (RunningCheck && !RunningCheck->wait(20)) QCoreApplication::processEvents();
  Ending = false;
}
