/*
 * Tests the update check: how version texts compare, fetching the version file below a web folder,
 * what the user is told, following redirects, the single warning on failure, the download time
 * limit and the menu check on a worker thread. THttpServer serves canned answers per path on the
 * test's own thread and records each requested path. THeaderFlood runs on a std::thread of its own
 * and floods header lines. The WebUpdateTest fixture swaps in a shell opener that only records its
 * targets, and restores that opener and the previous download time limit when it is destroyed.
 * Waits use QTest::qWaitFor, which keeps processing events while it polls.
 */
#include "frame/WebUpdate.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <mutex>

#include "services/FileFixture.h"
#include "frame/ExecuteFile.h"
#include "services/ProjectInfo.h"

namespace {
// A small HTTP server on 127.0.0.1, run by the thread that made it. Each path has a canned
// answer; an unknown path gets 404; a "silent" path accepts the request and never answers.
class THttpServer {
public:
  // A canned answer. Silent means the request is read and recorded, but no bytes are sent and the
  // socket stays open. Location is written only when it is not empty.
  struct TAnswer {
    int Status = 200;
    std::string Body;
    std::string Location;  // for a redirect
    bool Silent = false;
  };
  THttpServer() {
    // Port 0 lets the system pick a free port; Url reads it back through serverPort.
    EXPECT_TRUE(Server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&Server, &QTcpServer::newConnection, [this] {
      // The loop takes every pending connection, because a single newConnection signal may stand
      // for several.
      while (QTcpSocket* Socket = Server.nextPendingConnection()) {
        // With the socket as the context object, this connection goes away when the socket is
        // deleted.
        QObject::connect(Socket, &QTcpSocket::readyRead, Socket, [this, Socket] { Serve(Socket); });
        QObject::connect(Socket, &QTcpSocket::disconnected, Socket, &QObject::deleteLater);
      }
    });
  }
  std::string Url(const std::string& Path = "/") const {
    return "http://127.0.0.1:" + std::to_string(Server.serverPort()) + Path;
  }
  std::map<std::string, TAnswer> Answers;
  std::vector<std::string> Requests;

private:
  // Bytes are gathered per socket in Pending until the blank line that ends the header arrives;
  // any request body is ignored. For "GET /a HTTP/1.1\r\n...", splitting on spaces puts "/a" at
  // index 1, and value(1) gives an empty path if there is none.
  void Serve(QTcpSocket* Socket) {
    QByteArray& Request = Pending[Socket];
    Request += Socket->readAll();
    if (!Request.contains("\r\n\r\n")) return;
    const std::string Path = Request.split(' ').value(1).toStdString();
    Requests.push_back(Path);
    // Path is already copied here, so erasing the entry that Request refers to is harmless from
    // this point on.
    Pending.erase(Socket);
    const auto Found = Answers.find(Path);
    const TAnswer Answer = Found != Answers.end() ? Found->second : TAnswer{404, "Not here", "", false};
    if (Answer.Silent) return;
    // The reason phrase is "OK" only for 200 and "Other" otherwise; the failure test looks for
    // "Other" in the warning.
    std::string Head = "HTTP/1.1 " + std::to_string(Answer.Status) + " " + (Answer.Status == 200 ? "OK" : "Other") + "\r\n";
    if (!Answer.Location.empty()) Head += "Location: " + Answer.Location + "\r\n";
    // Content-Length and Connection: close tell the client where the body ends, so it need not
    // wait for more.
    Head += "Content-Length: " + std::to_string(Answer.Body.size()) + "\r\nConnection: close\r\n\r\n";
    Socket->write(QByteArray::fromStdString(Head + Answer.Body));
    Socket->disconnectFromHost();
  }
  QTcpServer Server;
  std::map<QTcpSocket*, QByteArray> Pending;
};

struct WebUpdateTest : FileFixture {
  WebUpdateTest() {
    // The opener records the target and reports success, so an "&Yes" answer opens nothing. The
    // list is locked because the test reads it while it waits, and another thread may be adding to
    // it.
    PreviousOpener = SetShellOpener([this](const std::string& Target, const std::string&) {
      const std::lock_guard<std::mutex> Lock(OpenedMutex);
      Opened.push_back(Target);
      return true;
    });
  }
  // Puts back the opener and the limit that were in force before the fixture was built.
  ~WebUpdateTest() override {
    SetShellOpener(PreviousOpener);
    SetDownloadTimeLimit(PreviousLimit);
  }
  std::vector<std::string> OpenedTargets() {
    const std::lock_guard<std::mutex> Lock(OpenedMutex);
    return Opened;
  }
  // The version file's answer.
  void Serve(const std::string& Body, int Status = 200) { Server.Answers["/Software/Lintavo/version.txt"] = {Status, Body, "", false}; }
  // The folder ends in a slash; the code under test appends "version.txt" or "Lintavo.zip" to it.
  std::string Folder() const { return Server.Url("/Software/Lintavo/"); }

  THttpServer Server;
  TShellOpener PreviousOpener;
  // The initializer runs while the fixture is built: it sets a 10 s limit and keeps the old value
  // for the destructor.
  int PreviousLimit = SetDownloadTimeLimit(10000);
  std::mutex OpenedMutex;
  std::vector<std::string> Opened;
  const std::string Own = ProjectInfo(piProductVersion);
};

TEST(CompareVersionsTest, PartsCompareInOrderAndUnreadablePartsAreZero) {
  struct TCase {
    const char* Web;
    const char* Own;
    int Expected;
  };
  for (const TCase& Case : std::vector<TCase>{
           {"1.0.48.0", "1.0.47.34", 1},
           {"1.0.47.34", "1.0.47.34", 0},
           {"1.0.47.9", "1.0.47.34", -1},
           {"1.1", "1.1.0.0", 0},
           {"1.1", "1.0.99.99", 1},
           {"1.0.47.34+abc", "1.0.47.34", 0},
           {"1.0.47+7", "1.0.47.0", 0},
           {"1.0.47.34\r\n", "1.0.47.34", 0},
           {"N/A", "0.0.0.0", 0},
           {"", "0.0.0.0", 0},
           {"garbage", "0.0.0.1", -1},
           {"2.x.5.5", "2.0.0.0", 0},   // from the first unreadable part on everything is 0
           {"10.0", "9.99.99.99", 1},  // numbers, not texts
       })
    EXPECT_EQ(CompareVersions(Case.Web, Case.Own), Case.Expected) << Case.Web << " against " << Case.Own;
}

TEST_F(WebUpdateTest, TheWebVersionDecidesWhatTheUserIsTold) {
  struct TCase {
    std::string Web;
    bool Interactive;
    std::vector<std::string> Expected;
  };
  const std::string Offer = "New version 99.0 is available. Your version is " + Own + ". Do you want to download it?";
  for (const TCase& Case : std::vector<TCase>{
           {"99.0\n", true, {Offer}},
           {"99.0", false, {Offer}},
           {Own, true, {"You are using the latest version " + Own + "."}},
           {Own, false, {}},
           {"0.0.0.1", true, {"You are using newer version " + Own + " that version 0.0.0.1 on the web!"}},
           {"0.0.0.1", false, {"You are using newer version " + Own + " that version 0.0.0.1 on the web!"}},
           {"garbage", true, {"You are using newer version " + Own + " that version garbage on the web!"}},
       }) {
    // Cleared for each case, so each case's expected list holds only that check's messages.
    MessageHistory.clear();
    Serve(Case.Web);
    // "&No" declines every offer, so the opener must stay unused.
    Presenter.Answer = [](const TIgnore&) { return std::string("&No"); };
    CheckForUpdate(Case.Interactive, Folder());
    EXPECT_EQ(Messages(), Case.Expected) << Case.Web << (Case.Interactive ? " from the menu" : " at start");
    // The downloaded copy in the temporary folder is removed after each check, whatever the
    // outcome.
    EXPECT_FALSE(FileExists(AppTempDir + "version.txt"));
  }
  EXPECT_TRUE(OpenedTargets().empty());  // "No" downloads nothing
}

TEST_F(WebUpdateTest, VersionOneOneIsNewerThanOurs) {
  // Our own version is below 1.1 while the program is young; "1.1" means 1.1.0.0.
  ASSERT_EQ(CompareVersions(Own, "1.0.999.999"), -1);
  Serve("1.1");
  Presenter.Answer = [](const TIgnore&) { return std::string("&Yes"); };
  CheckForUpdate(true, Folder());
  EXPECT_EQ(Messages(), std::vector<std::string>{"New version 1.1 is available. Your version is " + Own +
                                                 ". Do you want to download it?"});
  // "Yes" hands the archive's address to the browser; nothing downloaded is run by us.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !OpenedTargets().empty(); }));
  EXPECT_EQ(OpenedTargets(), std::vector<std::string>{Folder() + "Lintavo.zip"});
}

TEST_F(WebUpdateTest, ALeftOverLocalCopyIsReplaced) {
  // A stale local copy that claims a newer version; the check must download anew and not read it.
  Put(AppTempDir + "version.txt", "99.0");
  Serve(Own);
  CheckForUpdate(true, Folder());
  EXPECT_EQ(Messages(), std::vector<std::string>{"You are using the latest version " + Own + "."});
  EXPECT_FALSE(FileExists(AppTempDir + "version.txt"));
}

TEST_F(WebUpdateTest, RedirectsAreFollowed) {
  // A 301 pointing to another path on the same server; both paths must be requested, in this
  // order.
  Server.Answers["/Software/Lintavo/version.txt"] = {301, "", Server.Url("/moved/version.txt"), false};
  Server.Answers["/moved/version.txt"] = {200, Own, "", false};
  CheckForUpdate(true, Folder());
  EXPECT_EQ(Messages(), std::vector<std::string>{"You are using the latest version " + Own + "."});
  EXPECT_EQ(Server.Requests, (std::vector<std::string>{"/Software/Lintavo/version.txt", "/moved/version.txt"}));
}

TEST_F(WebUpdateTest, FailuresEndInOneWarningWithTheReasonAndTheAddress) {
  const std::string Url = Folder() + "version.txt";
  // Checks one warning whose second parameter is the address and whose first contains the reason.
  // It then clears the history for the next failure.
  const auto ExpectOneWarning = [&](const std::string& Reason) {
    ASSERT_EQ(MessageHistory.size(), 1u);
    EXPECT_EQ(MessageHistory[0].MsgType, mlWarning);
    EXPECT_EQ(MessageHistory[0].Text, "%1, can not receive project version from %2!");
    EXPECT_EQ(MessageHistory[0].Param.at(1), Url);
    EXPECT_NE(MessageHistory[0].Param.at(0).find(Reason), std::string::npos) << MessageHistory[0].Param.at(0);
    EXPECT_FALSE(FileExists(AppTempDir + "version.txt"));
    MessageHistory.clear();
  };
  // Not found.
  Serve("missing", 404);
  EXPECT_EQ(GetWebVersion(Folder()), "?");
  ExpectOneWarning("Other");
  // Not a version file at all.
  Serve(std::string(5000, 'x'));
  EXPECT_EQ(GetWebVersion(Folder()), "?");
  ExpectOneWarning("larger than 4096 bytes");
  // A server that takes the request and never answers is given up after the time limit.
  SetDownloadTimeLimit(300);
  Server.Answers["/Software/Lintavo/version.txt"] = {200, "", "", true};
  EXPECT_EQ(GetWebVersion(Folder()), "?");
  ExpectOneWarning("No complete answer from the server within 300 ms");
}

TEST_F(WebUpdateTest, ADownloadWhoseWaitIsEndedEarlyHasFailed) {
  // A quit of the thread (as the program's quit does on the start-up's check) ends the wait for
  // the answer before the answer came.
  Server.Answers["/Software/Lintavo/version.txt"] = {200, "", "", true};  // never answers
  std::string Outcome;
  // DownloadFile waits for the answer inside this thread's event loop. quit ends that loop, and
  // the wait ends with an EDownloadError.
  QThread* Worker = QThread::create([&] {
    try {
      DownloadFile(Folder() + "version.txt", AppTempDir + "version.txt");
      Outcome = "downloaded";
    } catch (const EDownloadError& Error) {
      Outcome = Error.what();
    }
  });
  Worker->start();
  // Waiting until the server has seen the request makes sure the quit arrives in the middle of the
  // wait.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Server.Requests.empty(); }));
  Worker->quit();
  ASSERT_TRUE(QTest::qWaitFor([Worker] { return Worker->isFinished(); }));
  delete Worker;
  EXPECT_EQ(Outcome, "The download was ended before the server's answer was complete");
}

TEST_F(WebUpdateTest, NoServerAtAll) {
  QTcpServer Closed;
  ASSERT_TRUE(Closed.listen(QHostAddress::LocalHost, 0));
  // The port was just in use and is then closed, so a connection to it is refused.
  const std::string Folder = "http://127.0.0.1:" + std::to_string(Closed.serverPort()) + "/Software/Lintavo/";
  Closed.close();
  CheckForUpdate(true, Folder);
  EXPECT_EQ(Messages(), std::vector<std::string>{"'Connection refused', can not receive project version from '" +
                                                 Folder + "version.txt'!"});
}

TEST_F(WebUpdateTest, WithoutAWebFolderTheCheckSaysSo) {
  // From the menu the user is told there is no web folder; at start the same text goes only to the
  // log.
  CheckForUpdate(true, "");
  EXPECT_EQ(Messages(), std::vector<std::string>{"This build has no web folder to check for a newer version."});
  MessageHistory.clear();
  CheckForUpdate(false, "");
  EXPECT_TRUE(MessageHistory.empty());
  EXPECT_EQ(Log.Lines.back().first, "This build has no web folder to check for a newer version.");
}

TEST_F(WebUpdateTest, TheMenuCheckRunsOnAWorkerAndAsksOnTheUserInterfaceThread) {
  Serve("99.0");
  bool AskedOnUserThread = false;
  Presenter.Answer = [&](const TIgnore&) {
    // Records whether the question was asked on the application's own thread.
    AskedOnUserThread = QThread::currentThread() == qApp->thread();
    return std::string("&Yes");
  };
  QAction Item("Check For Update...");
  bool Finished = false;
  CheckForUpdateInBackground(&Item, [&] { Finished = true; }, Folder());
  // The menu item stays disabled while the check runs, so that a second check cannot start.
  EXPECT_FALSE(Item.isEnabled());  // until the check ends
  ASSERT_TRUE(QTest::qWaitFor([&] { return Finished; }));
  EXPECT_TRUE(Item.isEnabled());
  EXPECT_TRUE(AskedOnUserThread);
  EXPECT_EQ(Messages().size(), 1u);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !OpenedTargets().empty(); }));
  EXPECT_EQ(OpenedTargets(), std::vector<std::string>{Folder() + "Lintavo.zip"});
  // The debug lines of the download were written by the user-interface thread too.
  EXPECT_EQ(Log.Lines.front().first, "Download file \"" + Folder() + "version.txt\"");
}
TEST_F(WebUpdateTest, TheProgramsEndWaitsForTheMenuCheckAndShowsNothingMore) {
  SetDownloadTimeLimit(300);
  Server.Answers["/Software/Lintavo/version.txt"] = {200, "", "", true};  // never answers
  QAction Item("Check For Update...");
  // QPointer becomes null if the thread object is deleted, so the assertion below holds either
  // way.
  QPointer<QThread> Worker = CheckForUpdateInBackground(&Item, {}, Folder());
  // Waits for the silent download to give up, and no message may be shown afterwards.
  EndUpdateCheck();
  ASSERT_TRUE(!Worker || Worker->isFinished());
  EXPECT_TRUE(MessageHistory.empty());
  EndUpdateCheck();  // none running: returns at once
}
}  // namespace

namespace {
// A server on 127.0.0.1, on a thread of its own, that answers every request with a status line
// and then header lines without end, as fast as it can, until the client goes or 30 s pass.
class THeaderFlood {
public:
  THeaderFlood() {
    // The listener is bound to loopback on port 0; getsockname then reads the port the system
    // chose.
    Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Size = sizeof Address;
    EXPECT_EQ(bind(Listener, reinterpret_cast<sockaddr*>(&Address), Size), 0);
    EXPECT_EQ(listen(Listener, 4), 0);
    getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Size);
    Port = ntohs(Address.sin_port);
    // The flooder starts only after Port is set, because Url reads Port from the test's thread.
    Flooder = std::thread([this] { Flood(); });
  }
  ~THeaderFlood() {
    // shutdown wakes an accept that is still blocked, so join cannot hang; the listener is closed
    // only after the join.
    Stop = true;
    shutdown(Listener, SHUT_RDWR);
    Flooder.join();
    close(Listener);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port) + "/Software/Lintavo/version.txt"; }

private:
  // Serves only the first client. It reads its request once, ignores the contents and never sends
  // a blank line to end the header.
  void Flood() {
    const int Client = accept(Listener, nullptr, nullptr);
    if (Client < 0) return;
    char Request[4096];
    (void)!recv(Client, Request, sizeof Request, 0);
    const std::string Status = "HTTP/1.1 200 OK\r\n";
    (void)!send(Client, Status.data(), Status.size(), MSG_NOSIGNAL);
    // Each line is 9 + 200 + 2 = 211 bytes.
    const std::string Line = "X-Flood: " + std::string(200, 'f') + "\r\n";
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Stops on Stop, after 30 s, or when send fails because the client is gone. MSG_NOSIGNAL
    // avoids SIGPIPE.
    while (!Stop && std::chrono::steady_clock::now() < End)
      if (send(Client, Line.data(), Line.size(), MSG_NOSIGNAL) < 0) break;
    close(Client);
  }
  int Listener = -1;
  int Port = 0;
  std::atomic<bool> Stop{false};
  std::thread Flooder;
};

TEST_F(WebUpdateTest, TheTimeLimitHoldsForAServerThatFloodsHeaders) {
  // With a 2000 ms limit, the download must throw well before the 4000 ms bound, although header
  // lines keep arriving the whole time.
  SetDownloadTimeLimit(2000);
  const THeaderFlood Flood;
  QElapsedTimer Took;
  Took.start();
  EXPECT_THROW(DownloadFile(Flood.Url(), AppTempDir + "version.txt"), EDownloadError);
  // The limit with room for a loaded machine, far below what the flood would take.
  EXPECT_LT(Took.elapsed(), 4000);
}
}  // namespace
