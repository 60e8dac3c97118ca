#include "CompanionRun.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fstream>
#include <sstream>

void TCompanionRun::WriteOptions(const std::string& Text) const {
  QDir().mkpath(QFileInfo(QString::fromStdString(OptionsFile())).path());
  std::ofstream(OptionsFile(), std::ios::binary) << Text;
}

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
  EXPECT_TRUE(Process->waitForStarted(10000)) << Program(Name).toStdString();
  return Process;
}

TCompanionResult TCompanionRun::Run(const std::vector<std::string>& Arguments, const char* Name) const {
  const auto Process = Start(Arguments, Name);
  EXPECT_TRUE(Process->waitForFinished(60000));
  EXPECT_EQ(Process->exitStatus(), QProcess::NormalExit);
  return {Process->exitCode(), Process->readAllStandardOutput().toStdString(), Process->readAllStandardError().toStdString()};
}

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

double Number(const std::string& Text) {
  size_t Used = 0;
  const double Value = std::stod(Text, &Used);
  EXPECT_EQ(Used, Text.size()) << Text;
  return Value;
}
