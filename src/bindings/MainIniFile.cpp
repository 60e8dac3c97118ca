#include "bindings/MainIniFile.h"

#include <QGuiApplication>
#include <stdexcept>

#include "frame/ErrorBox.h"
#include "services/Files.h"
#include "services/Msg.h"

TReloadAnswer AskReloadInMessageDialog(const std::string& Text) {
  // Only the newest question about a file waits for its answer: one closed by its countdown, or
  // queued behind another message, would come back later, and an answer to it would do nothing
  // (the change is offered again at the next activation instead).
  const size_t Time = Text.find("\nhas been modified ");
  const std::string About = Text.substr(0, Time == std::string::npos ? Text.size() : Time + 19);
  const auto SameFile = [&](const TIgnore& Record) { return Record.Text.compare(0, About.size(), About) == 0; };
  WithdrawQuestions(SameFile);
  const TDialogButton Answer = Confirm(Text, ButtonSet({dbYes, dbYesToAll, dbNo, dbNoToAll}));
  WithdrawQuestions(SameFile);
  switch (Answer) {
    case dbYes: return raYes;
    case dbYesToAll: return raYesToAll;
    case dbNoToAll: return raNoToAll;
    case dbNo: return raNo;
    default: return raUnanswered;  // closed, or its countdown ran out
  }
}

namespace {
// An error that a load or store handler raised: logged as an exception and shown.
void ReportHandlerError(const std::string& Message) {
  ReportException(std::runtime_error(Message));
  ShowErrorBox(QString::fromStdString(Message));
}
}  // namespace

void InstallReloadQuestion() {
  SetReloadQuestion(AskReloadInMessageDialog);
  SetReloadErrorReport(ReportHandlerError);
}

TOptionsFileEvents::TOptionsFileEvents(TDFile& File) : FFile(File) {
  Timer.setInterval(int(File.SaveInterval()));
  connect(&Timer, &QTimer::timeout, this, &TOptionsFileEvents::TimerTick);
  Timer.start();
  // Queued: the question is not asked from inside the platform's activation handling.
  if (auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(
        App, &QGuiApplication::applicationStateChanged, this,
        [](Qt::ApplicationState State) {
          if (State == Qt::ApplicationActive) CheckWatchedFiles();
        },
        Qt::QueuedConnection);
}

void TOptionsFileEvents::TimerTick() {
  // A handler that fails to store is shown; the next tick tries again.
  try {
    FFile.PeriodicSave();
  } catch (const std::exception& Error) {
    ReportHandlerError(Error.what());
  }
}

TMainIniFile::TMainIniFile(const std::string& FileName) : Ini(FileName), Events(Ini) { MainIni = &Ini; }

TMainIniFile::~TMainIniFile() { MainIni = nullptr; }

std::unique_ptr<TMainIniFile> InitMainIni() {
  InstallReloadQuestion();
  return std::make_unique<TMainIniFile>(MainIniFileName);
}
