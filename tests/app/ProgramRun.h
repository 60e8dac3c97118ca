#pragma once
// The real program, started as a process of its own in a private folder tree: its HOME, its
// configuration folder and its temporary folder lie in a fresh folder that goes with the object.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>
#include <string>

#include "frame/MultiIns.h"

class TProgramRun {
public:
  TProgramRun() {
    for (const char* Folder : {"home", "config", "tmp", "run"}) QDir(Root.path()).mkpath(Folder);
    // The login session's runtime folder: the user's alone.
    QFile::setPermissions(Folder("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Environment.insert("HOME", Folder("home"));
    Environment.insert("XDG_CONFIG_HOME", Folder("config"));
    Environment.insert("XDG_DATA_HOME", Folder("home") + "/.local/share");
    Environment.insert("TMPDIR", Folder("tmp"));
    Environment.insert("XDG_RUNTIME_DIR", Folder("run"));
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
  }
  QString Folder(const char* Name) const { return Root.path() + "/" + Name; }
  static QString Program() {
    return QFileInfo(QCoreApplication::applicationDirPath() + "/lintavo").canonicalFilePath();
  }
  // Starts the program with Arguments; the process belongs to the caller.
  std::unique_ptr<QProcess> Start(const QStringList& Arguments) const {
    auto Process = std::make_unique<QProcess>();
    Process->setProcessEnvironment(Environment);
    Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process->start(Program(), Arguments);
    EXPECT_TRUE(Process->waitForStarted(10000));
    return Process;
  }
  // Runs the program to its end; its exit code.
  int Run(const QStringList& Arguments) const {
    const auto Process = Start(Arguments);
    EXPECT_TRUE(Process->waitForFinished(30000));
    EXPECT_EQ(Process->exitStatus(), QProcess::NormalExit);
    return Process->exitCode();
  }
  // The socket on which a running instance listens for later starts.
  // In the runtime folder, or without one in the private temporary folder.
  std::string InstanceSocket() const {
    const QString Dir = Environment.contains("XDG_RUNTIME_DIR")
                            ? Environment.value("XDG_RUNTIME_DIR")
                            : Environment.value("TMPDIR") + "/_Lintavo-" + QString::number(geteuid());
    return Dir.toStdString() + "/" + InstanceName(Program().toStdString()) + ".socket";
  }
  bool WaitUntilListening() const {
    return QTest::qWaitFor([this] { return QFileInfo::exists(QString::fromStdString(InstanceSocket())); }, 20000);
  }
  std::string UserFile(const std::string& Name) const {
    return Folder("config").toStdString() + "/Morbek/Lintavo/" + Name;
  }
  static std::string Read(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  }
  std::string LogText() const { return Read(UserFile("Log/Lintavo.log")); }

  QTemporaryDir Root;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
};
