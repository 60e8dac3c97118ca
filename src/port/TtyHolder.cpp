#include "port/TtyHolder.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
TTtyHolderPlaces Places;

bool AllDigits(const char* Text) {
  if (!*Text) return false;
  for (; *Text; ++Text)
    if (!std::isdigit(static_cast<unsigned char>(*Text))) return false;
  return true;
}

std::string ProcessName(pid_t Pid) {
  std::ifstream Comm(Places.Proc + "/" + std::to_string(Pid) + "/comm");
  std::string Name;
  std::getline(Comm, Name);
  return Name.empty() ? "process " + std::to_string(Pid) : "'" + Name + "', process " + std::to_string(Pid);
}

// A lock holds the process id in ten characters of text, or in four bytes in the oldest form;
// 0 when the file holds neither.
pid_t LockOwner(const std::string& File) {
  std::ifstream Lock(File, std::ios::binary);
  const std::string Text((std::istreambuf_iterator<char>(Lock)), std::istreambuf_iterator<char>());
  size_t At = Text.find_first_not_of(" \t");
  if (At != std::string::npos && std::isdigit(static_cast<unsigned char>(Text[At]))) {
    long long Pid = 0;
    while (At < Text.size() && std::isdigit(static_cast<unsigned char>(Text[At])) && Pid <= INT32_MAX)
      Pid = Pid * 10 + (Text[At++] - '0');
    return Pid > 0 && Pid <= INT32_MAX ? pid_t(Pid) : 0;
  }
  if (Text.size() == sizeof(int32_t)) {
    int32_t Pid = 0;
    std::memcpy(&Pid, Text.data(), sizeof Pid);
    return Pid > 0 ? pid_t(Pid) : 0;
  }
  return 0;
}

// A lock whose process has ended is stale: terminal programs take such a lock over, and so may
// we. A lock without a process id is taken as held: the message names it for the user to judge.
std::string LockHolder(const std::vector<std::string>& Names) {
  for (const std::string& Dir : Places.LockDirs)
    for (const std::string& Name : Names) {
      const std::string File = Dir + "/LCK.." + Name;
      struct stat Info {};
      if (::stat(File.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) continue;
      const pid_t Pid = LockOwner(File);
      if (Pid == ::getpid()) continue;
      if (Pid == 0) return "lock file " + File;
      if (::kill(Pid, 0) == 0 || errno == EPERM) return ProcessName(Pid) + ", lock file " + File;
    }
  return {};
}

// A process with a file open on the device; only the processes whose files this user may see.
std::string OpenFileHolder(dev_t Device) {
  DIR* Processes = ::opendir(Places.Proc.c_str());
  if (!Processes) return {};
  std::string Holder;
  const pid_t Own = ::getpid();
  while (dirent* Process = ::readdir(Processes)) {
    if (!AllDigits(Process->d_name) || std::atol(Process->d_name) == Own) continue;
    const std::string FdDir = Places.Proc + "/" + Process->d_name + "/fd";
    DIR* Files = ::opendir(FdDir.c_str());
    if (!Files) continue;  // gone, or another user's
    while (dirent* File = ::readdir(Files)) {
      struct stat Info {};
      if (!AllDigits(File->d_name) || ::stat((FdDir + "/" + File->d_name).c_str(), &Info) != 0) continue;
      if (S_ISCHR(Info.st_mode) && Info.st_rdev == Device) {
        Holder = ProcessName(pid_t(std::atol(Process->d_name)));
        break;
      }
    }
    ::closedir(Files);
    if (!Holder.empty()) break;
  }
  ::closedir(Processes);
  return Holder;
}
}  // namespace

TTtyHolderPlaces SetTtyHolderPlaces(TTtyHolderPlaces NewPlaces) {
  std::swap(NewPlaces, Places);
  return NewPlaces;
}

std::string FindTtyHolder(const std::string& Path) {
  // Locks are named after the device as given or after the tty a stable name leads to.
  std::vector<std::string> Names{std::filesystem::path(Path).filename().string()};
  std::error_code Missing;
  const std::filesystem::path Real = std::filesystem::canonical(Path, Missing);
  if (!Missing && Real.filename() != Names.front()) Names.push_back(Real.filename().string());
  if (std::string Holder = LockHolder(Names); !Holder.empty()) return Holder;
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) != 0 || !S_ISCHR(Info.st_mode)) return {};
  return OpenFileHolder(Info.st_rdev);
}
