// Saving a recording of 10 million records in each form and opening the binary one, in MB/s,
// next to what the disk allows: reading the file with cat, and a cp of it (once as it is, once
// followed by sync, since a save ends with fsync and an atomic replace).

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

  const std::string Binary = Root + "rec.dat", Text = Root + "rec.txt", Dump = Root + "rec.vcd";
  const auto Rate = [](const std::string& Name, auto&& Work) {
    const auto Start = WallClock::now();
    Work();
    return MegabytesOf(Name) / Seconds(Start);
  };
  // A first save of each form, removed again, before the timed ones: on a virtual machine memory
  // that was never used costs a trap to the hypervisor a page, the page cache of a new file too,
  // and cp, which runs later, finds pages freed by then. So every write below starts alike.
  for (const std::string& Name : {Binary, Text}) {
    SaveProbeFile(Name);
    std::filesystem::remove(Name);
  }
  const double SaveBinary = Rate(Binary, [&] { SaveProbeFile(Binary); });
  const double SaveText = Rate(Text, [&] { SaveProbeFile(Text); });
  const double SaveDump = Rate(Dump, [&] { SaveProbeFile(Dump); });
  // Opening one recording after another as the window does: with a progress that may cancel, so
  // the store keeps the old recording until the new one is read whole into fresh memory. Then
  // without a progress, which takes the next recording in the store's memory. Then into an
  // empty store.
  const TProbeProgress GoOn = [](double) { return true; };
  const double OpenBinary = Rate(Binary, [&] { LoadProbeFile(Binary, GoOn); });
  bool Same = ProbeRecordCount == Records;
  const double OpenInPlace = Rate(Binary, [&] { LoadProbeFile(Binary); });
  Same = Same && ProbeRecordCount == Records;
  ClearProbeRecords();
  const double OpenEmpty = Rate(Binary, [&] { LoadProbeFile(Binary); });
  Same = Same && ProbeRecordCount == Records;

  const double Cat = MegabytesOf(Binary) / TimeCommand("cat '" + Binary + "' >/dev/null");
  const double Cp = MegabytesOf(Binary) / TimeCommand("cp '" + Binary + "' '" + Root + "copy1.dat'");
  const double CpSync =
      MegabytesOf(Binary) / TimeCommand("cp '" + Binary + "' '" + Root + "copy2.dat' && sync '" + Root + "copy2.dat'");

  std::printf("%d records: binary %.0f MB, text %.0f MB, dump %.0f MB%s\n", Records, MegabytesOf(Binary),
              MegabytesOf(Text), MegabytesOf(Dump), Same ? "" : " (binary file read back wrong)");
  std::printf("cat of the binary file:       %7.0f MB/s\n", Cat);
  std::printf("cp of the binary file:        %7.0f MB/s\n", Cp);
  std::printf("cp + sync of the binary file: %7.0f MB/s\n", CpSync);
  const struct {
    const char* Name;
    double Rate;
  } Rows[] = {{"save binary", SaveBinary}, {"save text", SaveText},           {"save dump", SaveDump},
              {"open binary", OpenBinary}, {"open binary, no cancel", OpenInPlace},
              {"open binary, empty store", OpenEmpty}};
  for (const auto& Row : Rows)
    std::printf("%-25s %7.0f MB/s  %.2f x cat  %.2f x cp  %.2f x cp+sync\n", Row.Name, Row.Rate, Row.Rate / Cat,
                Row.Rate / Cp, Row.Rate / CpSync);
  std::printf("open binary vs cat: %.2f\n", OpenBinary / Cat);
  std::printf("save binary vs cp+sync: %.2f\n", SaveBinary / CpSync);
  std::filesystem::remove_all(Root);
  return 0;
}
