/*
 * Opens targets off the user-interface thread. ExecuteFile takes the current opener, either
 * OpenWithDesktop or one put in by SetShellOpener, and calls it on a new thread. Each failure asks
 * the user on the user-interface thread whether to retry.
 */
#include "frame/ExecuteFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"

namespace {
bool OpenWithDesktop(const std::string& Target, const std::string& Parameters) {
  const QString Name = QString::fromStdString(Target);
  // With parameters, Target is started as a program with those arguments, split as a shell would
  // split them.
  if (!Parameters.empty())  // a program with its arguments
    return QProcess::startDetached(Name, QProcess::splitCommand(QString::fromStdString(Parameters)));
  // A bare path is read as a local file, and anything else as a URL.
  return QDesktopServices::openUrl(QUrl::fromUserInput(Name, QString(), QUrl::AssumeLocalFile));
}

TShellOpener ShellOpener = OpenWithDesktop;
}  // namespace

TShellOpener SetShellOpener(TShellOpener Opener) {
  // Swaps in the new opener and returns the previous one.
  std::swap(Opener, ShellOpener);
  return Opener;
}

QThread* ExecuteFile(const std::string& Target, const std::string& Parameters) {
  MainLogAdd("ShellExecute " + Target + " " + Parameters, mlDebug);
  // Copied now, so a later SetShellOpener does not change a worker that is already running.
  const TShellOpener Opener = ShellOpener;
  QThread* Worker = QThread::create([Target, Parameters, Opener] {
    // Environment names are expanded on the worker, but the question shows Target as it was given.
    const std::string Expanded = ExpandEnvironmentNames(Target);
    while (!Opener(Expanded, Parameters)) {
      bool Retry = false;
      // The question belongs to the user-interface thread; the worker waits for its answer.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [&] { Retry = AskIOErrorRetry(Target, std::string("No program could open it")); },
          Qt::BlockingQueuedConnection);
      if (!Retry) break;
    }
  });
  // Deleted once its thread ends, so the returned pointer is only good until then.
  QObject::connect(Worker, &QThread::finished, Worker, &QObject::deleteLater);
  Worker->start();
  return Worker;
}
