// Saving and opening a recording of 10 million records in both forms, in MB/s, next to a plain
// cp of the binary file (the disk's limit) as a ratio. Saving ends with fsync and an atomic
// replace; the cp is timed once as it is and once followed by sync, for a fair comparison.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProbeRecording.h"
#include "services/Files.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"
#include "clock/Clock.h"

namespace {
using WallClock = std::chrono::steady_clock;
constexpr int32_t Records = 10000000;

double Seconds(WallClock::time_point Since) { return std::chrono::duration<double>(WallClock::now() - Since).count(); }

double MegabytesOf(const std::string& Name) {
  struct stat Info;
  return stat(Name.c_str(), &Info) == 0 ? Info.st_size / 1e6 : 0;
}

double TimeCommand(const std::string& Command) {
  const auto Start = WallClock::now();
  if (std::system(Command.c_str()) != 0) std::printf("failed: %s\n", Command.c_str());
  return Seconds(Start);
}
}  // namespace

int main() {
  char Pattern[] = "/var/tmp/lintavo-bench-XXXXXX";
  if (!mkdtemp(Pattern)) return 1;
  const std::string Root = std::string(Pattern) + "/";
  ComputePaths(Root + "lintavo", Root, {{"HOME", Root}, {"TMPDIR", Root}});
  PerformanceFrequency = 1000000000;
  FillProbeRecords(Records);

  const std::string Binary = Root + "rec.dat", Text = Root + "rec.txt";
  auto Start = WallClock::now();
  SaveProbeFile(Binary);
  const double SaveBinary = MegabytesOf(Binary) / Seconds(Start);
  Start = WallClock::now();
  SaveProbeFile(Text);
  const double SaveText = MegabytesOf(Text) / Seconds(Start);
  Start = WallClock::now();
  LoadProbeFile(Binary);
  const double OpenBinary = MegabytesOf(Binary) / Seconds(Start);
  const bool Same = ProbeRecordCount == Records;
  // The reader takes a text-form file's lines as raw records: what it costs, not what it gives.
  Start = WallClock::now();
  LoadProbeFile(Text);
  const double OpenText = MegabytesOf(Text) / Seconds(Start);

  const double Cp = MegabytesOf(Binary) / TimeCommand("cp '" + Binary + "' '" + Root + "copy1.dat'");
  const double CpSync =
      MegabytesOf(Binary) / TimeCommand("cp '" + Binary + "' '" + Root + "copy2.dat' && sync '" + Root + "copy2.dat'");

  std::printf("%d records: binary %.0f MB, text %.0f MB%s\n", Records, MegabytesOf(Binary), MegabytesOf(Text),
              Same ? "" : " (binary file read back wrong)");
  std::printf("cp of the binary file:       %8.0f MB/s\n", Cp);
  std::printf("cp + sync of the binary file: %7.0f MB/s\n", CpSync);
  const struct {
    const char* Name;
    double Rate;
  } Rows[] = {{"save binary", SaveBinary}, {"save text", SaveText}, {"open binary", OpenBinary}, {"open text", OpenText}};
  for (const auto& Row : Rows)
    std::printf("%-12s %8.0f MB/s  %.2f x cp  %.2f x cp+sync\n", Row.Name, Row.Rate, Row.Rate / Cp, Row.Rate / CpSync);
  std::filesystem::remove_all(Root);
  return 0;
}
