/*
 * Runs the lintavo programs as child processes inside the object's private folders. Start launches
 * one through QProcess with the reduced environment and the temporary folder as working folder.
 * Run waits for that process and collects its exit code and both outputs. RunOnTerminal instead
 * forks onto a pseudo-terminal, so standard output and standard error arrive interleaved in one
 * stream, as at a shell. CsvRows and Number parse the results back, and Number fails the test on
 * any text it cannot read completely.
 */
#include "CompanionRun.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

// The folders under the configuration folder do not exist in a fresh tree, so they are made first.
// Binary mode writes the text byte for byte, with "\r\n" or "\n" line ends kept as given.
void TCompanionRun::WriteOptions(const std::string& Text) const {
  QDir().mkpath(QFileInfo(QString::fromStdString(OptionsFile())).path());
  std::ofstream(OptionsFile(), std::ios::binary) << Text;
}

// canonicalFilePath gives an empty string when no such program lies next to the test binary, so
// the start fails and Start's check reports the name.
QString TCompanionRun::Program(const char* Name) {
  return QFileInfo(QCoreApplication::applicationDirPath() + "/" + Name).canonicalFilePath();
}

std::unique_ptr<QProcess> TCompanionRun::Start(const std::vector<std::string>& Arguments, const char* Name) const {
  auto Process = std::make_unique<QProcess>();
  Process->setProcessEnvironment(Environment);
  Process->setWorkingDirectory(Folder("tmp"));
  QStringList List;
  for (const std::string& Argument : Arguments) List << QString::fromStdString(Argument);
  Process->start(Program(Name), List);
  // A failed start is only an expectation, not fatal: the process is still returned, and the
  // caller's later waits fail on it.
  EXPECT_TRUE(Process->waitForStarted(10000)) << Program(Name).toStdString();
  return Process;
}

TCompanionResult TCompanionRun::Run(const std::vector<std::string>& Arguments, const char* Name) const {
  const auto Process = Start(Arguments, Name);
  // A crash or a kill shows up as a non-normal exit status, so the exit code read below is only
  // meaningful after both checks pass.
  EXPECT_TRUE(Process->waitForFinished(60000));
  EXPECT_EQ(Process->exitStatus(), QProcess::NormalExit);
  return {Process->exitCode(), Process->readAllStandardOutput().toStdString(), Process->readAllStandardError().toStdString()};
}

// The program gets the same reduced environment as Run, here handed to execve as "NAME=value"
// strings.
TCompanionResult TCompanionRun::RunOnTerminal(const std::vector<std::string>& Arguments) const {
  const std::string Path = Program().toStdString(), Work = Folder("tmp").toStdString();
  std::vector<std::string> Texts = {Path};
  Texts.insert(Texts.end(), Arguments.begin(), Arguments.end());
  std::vector<std::string> Variables;
  for (const QString& Variable : Environment.toStringList()) Variables.push_back(Variable.toStdString());
  std::vector<char*> Argv, Envp;
  // Argv and Envp point into the buffers of Texts and Variables, so those two vectors must not
  // change between here and execve.
  for (std::string& Text : Texts) Argv.push_back(Text.data());
  for (std::string& Text : Variables) Envp.push_back(Text.data());
  Argv.push_back(nullptr);
  Envp.push_back(nullptr);
  int Terminal = -1;
  const pid_t Child = forkpty(&Terminal, nullptr, nullptr, nullptr);
  // In the child, a failed chdir or execve ends it with 127; _exit skips the forked copy's exit
  // handlers and stream flushing, which belong to the parent.
  if (Child == 0) {
    if (chdir(Work.c_str()) == 0) execve(Path.c_str(), Argv.data(), Envp.data());
    _exit(127);
  }
  TCompanionResult Result;
  if (Child < 0) {
    ADD_FAILURE() << "forkpty: " << std::strerror(errno);
    return Result;
  }
  char Buffer[4096];
  ssize_t Read;
  // The terminal reports an error (EIO) once the program has ended and closed its side.
  while ((Read = read(Terminal, Buffer, sizeof Buffer)) > 0 || (Read < 0 && errno == EINTR))
    if (Read > 0) Result.Out.append(Buffer, size_t(Read));
  close(Terminal);
  int Status = 0;
  waitpid(Child, &Status, 0);
  // A program ended by a signal gives -1, which no normal exit code matches.
  Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return Result;
}

// Every line after the first becomes a row, and the first is kept only when Header is given. Empty
// cells between commas stay, but a trailing comma adds no empty cell: "a,b," gives two cells.
std::vector<std::vector<std::string>> CsvRows(const std::string& Text, std::vector<std::string>* Header) {
  std::vector<std::vector<std::string>> Rows;
  std::istringstream In(Text);
  std::string Line;
  bool First = true;
  while (std::getline(In, Line)) {
    std::vector<std::string> Cells;
    std::istringstream Fields(Line);
    std::string Cell;
    while (std::getline(Fields, Cell, ',')) Cells.push_back(Cell);
    if (First && Header) *Header = Cells;
    if (!First) Rows.push_back(Cells);
    First = false;
  }
  return Rows;
}

// std::stod throws on text with no number at its start. Used catches a number followed by other
// characters, as in "12abc", where only 2 of 5 characters are read.
double Number(const std::string& Text) {
  size_t Used = 0;
  const double Value = std::stod(Text, &Used);
  EXPECT_EQ(Used, Text.size()) << Text;
  return Value;
}
