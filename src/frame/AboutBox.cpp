/*
 * Collects the about text as plain lines: a block of project data, then "Statistics" and "System"
 * blocks whose rows are "Caption:<TAB>value" made by Line. ShowAboutBox turns that same text into
 * an HTML table, so adding a row to AboutText is enough to show it. The statistics sum the stored
 * totals of earlier runs with the current one, and the system block reads Qt, the primary screen
 * and /proc/meminfo.
 */
#include "frame/AboutBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>
#include <fstream>

#include "services/File.h"
#include "services/ProjectInfo.h"
#include "settings/RunStatistics.h"
#include "numeric/OutputFormat.h"

namespace {
// Total memory in bytes from the kernel's table; 0 when it cannot be read.
int64_t PhysicalMemory() {
  std::ifstream MemInfo("/proc/meminfo");
  std::string Key;
  int64_t KiB = 0;
  // Reads one key and one number per line; a line whose second word is not a number stops the
  // loop, and the result is then 0.
  while (MemInfo >> Key >> KiB) {
    if (Key == "MemTotal:") return KiB * 1024;
    // Skips the rest of the line, such as the unit after the number.
    MemInfo.ignore(256, '\n');
  }
  return 0;
}

// The tab is what ShowAboutBox splits on to make the two columns.
std::string Line(const std::string& Caption, const std::string& Value) { return Caption + ":\t" + Value + "\n"; }

// The count, then the bytes in parentheses, each scaled with two digits.
std::string Transfers(uint32_t Count, int64_t Bytes) {
  return FormatScaledInt64(0, 2, Count) + " (" + FormatByteSize(2, Bytes) + ")";
}
}  // namespace

std::string AboutText() {
  std::string Text = ProjectInfo(piProductName) + " - " + ProjectInfo(piFileDescription) + "\n";
  Text += "Version " + ProjectInfo(piFileVersion);
  // The release word is added only when the build names one.
  if (!ProjectInfo(piRelease).empty()) Text += " " + ProjectInfo(piRelease);
  Text += "\n" + ProjectInfo(piLegalCopyright) + "\n";
  if (!ProjectInfo(piWeb).empty()) Text += ProjectInfo(piWeb) + "\n";

  Text += "\nStatistics\n";
  // Running time of all earlier runs plus the time this run has lasted so far.
  const int64_t RunTime = RunStatistics.RunTimeBase + ElapsedSinceStart();
  Text += Line("Runs", FormatScaledInt64(0, 2, RunStatistics.RunCount));
  Text += Line("Running time", FormatDuration(4, 0, false, RunTime, 2));
  Text += Line("Files read", Transfers(ReadCount, ReadBytes));
  Text += Line("Files written", Transfers(WriteCount, WriteBytes));

  Text += "\nSystem\n";
  Text += Line("Operating system", QSysInfo::prettyProductName().toStdString());
  Text += Line("Kernel", (QSysInfo::kernelType() + " " + QSysInfo::kernelVersion()).toStdString());
  Text += Line("Processor", QSysInfo::currentCpuArchitecture().toStdString() + ", " +
                                std::to_string(QThread::idealThreadCount()) + " threads");
  // A memory of 0, meaning meminfo could not be read, leaves the row out.
  if (const int64_t Memory = PhysicalMemory()) Text += Line("Memory", FormatByteSize(2, Memory));
  // Without a primary screen the row is left out.
  if (const QScreen* Screen = QApplication::primaryScreen())
    Text += Line("Screen", std::to_string(Screen->size().width()) + " x " + std::to_string(Screen->size().height()));
  Text += Line("Qt", qVersion());
  return Text;
}

void ShowAboutBox(QWidget* Owner) {
  QDialog Box(Owner);
  Box.setObjectName("fAbout");
  Box.setWindowTitle("About " + QString::fromStdString(ProjectInfo(piProductName)));
  // Caption and value in two columns: every "Caption:<TAB>value" line is a row of a table.
  // The first line of each block is its heading.
  QString Html = "<table cellspacing=2>";
  bool Heading = true;
  // The text ends with a newline, so the last split part is empty and adds an empty row.
  for (const QString& Row : QString::fromStdString(AboutText()).split('\n')) {
    // Escaping leaves tabs as they are, so the split still finds the column break.
    const QStringList Cells = Row.toHtmlEscaped().split('\t');
    // "Runs:\t12" gives two cells and a two-column row; every other line spans both columns.
    if (Cells.size() == 2)
      Html += "<tr><td>" + Cells[0] + "</td><td>" + Cells[1] + "</td></tr>";
    else
      Html += "<tr><td colspan=2>" + (Heading ? "<b>" + Cells[0] + "</b>" : Cells[0]) + "</td></tr>";
    // A row directly after an empty line is a block's first line and is set in bold; Heading
    // starts true, so the first line is bold too.
    Heading = Row.isEmpty();
  }
  auto* Text = new QLabel(Html + "</table>", &Box);
  Text->setObjectName("LabelAbout");
  Text->setTextFormat(Qt::RichText);
  // The text can be selected and copied but contains no links to follow.
  Text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &Box);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, &Box, &QDialog::accept);
  auto* Layout = new QVBoxLayout(&Box);
  Layout->addWidget(Text);
  Layout->addWidget(Buttons);
  // Runs modally; Box lives on the stack, so its children go with it when this returns.
  Box.exec();
}
