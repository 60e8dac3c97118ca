#include "services/TempCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "services/Files.h"
#include "services/ProjectInfo.h"

namespace {
const std::string NoteExtension = ".to";  // a sibling's note: "~<pid>-<n>.to" holds its name

bool Exists(const std::string& Name) {
  struct stat Info;
  return lstat(Name.c_str(), &Info) == 0;
}

std::string SiblingPrefix() { return "." + ProjectInfo(piInternalName) + "~"; }

// "~<pid>-<n>" of a sibling, whose name is SiblingPrefix + "<pid>-<n>".
std::string NoteOf(const std::string& Sibling) {
  return AppTempDir + "~" + ExtractFileName(Sibling).substr(SiblingPrefix().size()) + NoteExtension;
}

// Whether the copy of this name may still be in use: its process runs. Our own process has made
// none yet when the leftovers are looked for, so a copy with our number is an earlier run's.
bool ProcessRuns(const std::string& CopyName) {
  char* End = nullptr;
  const long Process = std::strtol(CopyName.c_str() + 1, &End, 10);
  if (End == CopyName.c_str() + 1 || *End != '-' || Process <= 0) return false;  // an older kind of name
  if (Process == long(getpid())) return false;
  return kill(pid_t(Process), 0) == 0 || errno == EPERM;
}
}  // namespace

std::string NewTempCopyName() {
  static unsigned Count = 0;
  for (;;) {
    const std::string Name = AppTempDir + "~" + std::to_string(getpid()) + "-" + std::to_string(++Count);
    if (!Exists(Name) && !Exists(Name + NoteExtension)) return Name;
  }
}

int CreateSiblingCopy(const std::string& Target, std::string& Sibling) {
  for (;;) {
    Sibling = ExtractFilePath(Target) + SiblingPrefix() + ExtractFileName(NewTempCopyName()).substr(1);
    const std::string Note = NoteOf(Sibling);
    {
      // Without its note the sibling is only not cleaned up after a crash: a temporary folder
      // too full for the note must not fail a save that needs no room there.
      std::ofstream Out(Note, std::ios::binary | std::ios::trunc);
      Out << Sibling;
      if (!Out.flush()) unlink(Note.c_str());
    }
    const int Handle = open(Sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Handle >= 0) return Handle;
    const int Error = errno;
    unlink(Note.c_str());
    errno = Error;
    if (Error != EEXIST) return -1;
  }
}

void ForgetSiblingCopy(const std::string& Sibling) { unlink(NoteOf(Sibling).c_str()); }

void RemoveLeftoverCopies() {
  DIR* Listing = opendir(AppTempDir.c_str());
  if (!Listing) return;
  while (const dirent* Entry = readdir(Listing)) {
    const std::string Name = Entry->d_name;
    if (Name.size() < 2 || Name[0] != '~' || ProcessRuns(Name)) continue;
    const std::string Full = AppTempDir + Name;
    struct stat Info;
    if (lstat(Full.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) continue;
    if (Name.size() > NoteExtension.size() && Name.compare(Name.size() - NoteExtension.size(), NoteExtension.size(), NoteExtension) == 0) {
      std::ifstream In(Full, std::ios::binary);
      const std::string Sibling{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
      // Only a name of our own kind, noted in our private folder, is ever removed.
      if (ExtractFileName(Sibling).compare(0, SiblingPrefix().size(), SiblingPrefix()) == 0 && NoteOf(Sibling) == Full)
        unlink(Sibling.c_str());
    }
    unlink(Full.c_str());
  }
  closedir(Listing);
}
