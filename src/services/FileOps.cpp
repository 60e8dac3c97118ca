// The file routines: folders, copy, rename, delete, whole files, listings, times, and the
// atomic replace that ends a protected write.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

#include "base/ErrorCode.h"
#include "services/File.h"
#include "services/Files.h"
#include "base/Hook.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "services/TempCopies.h"
#include "numeric/OutputFormat.h"
#include "numeric/Utf.h"

bool CommitAlwaysCopies = false;

namespace {
THook<void(int)> CommitStep;

std::string Quoted(const std::string& Name) { return "'" + Name + "'"; }

bool WriteAll(int Handle, const char* Data, size_t Count) {
  while (Count > 0) {
    const ssize_t Done = write(Handle, Data, Count);
    if (Done < 0 && errno == EINTR) continue;
    if (Done <= 0) {
      if (Done == 0) errno = ENOSPC;
      return false;
    }
    Data += Done;
    Count -= size_t(Done);
  }
  return true;
}

// Copies the bytes of one open file to another; errno tells a failure.
bool CopyContent(int From, int To) {
  std::vector<char> Chunk(TFile::BufferSize);
  for (;;) {
    const ssize_t Got = read(From, Chunk.data(), Chunk.size());
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) return false;
    if (Got == 0) return true;
    if (!WriteAll(To, Chunk.data(), size_t(Got))) return false;
  }
}

// One attempt of a copy; errno tells a failure.
bool TryCopy(const std::string& Source, const std::string& Target, bool FailIfExists) {
  const int From = open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (From < 0) return false;
  const int To = open(Target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (FailIfExists ? O_EXCL : 0), 0666);
  bool Done = To >= 0 && CopyContent(From, To);
  const int Error = errno;
  if (To >= 0 && close(To) != 0 && Done) Done = false;
  close(From);
  errno = Done ? 0 : (Error ? Error : errno);
  return Done;
}

void Step(int Number) {
  if (CommitStep) CommitStep(Number);
}

// Makes the last renames in Dir durable.
void SyncFolder(const std::string& Dir) {
  const int Handle = open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Handle < 0) return;
  fsync(Handle);
  close(Handle);
}

mode_t NewFileMode() {
  const mode_t Mask = umask(0);
  umask(Mask);
  return 0666 & ~Mask;
}

// Who owns a new content: the owner and group of the file it replaces; else the group of a
// set-group-id folder, which a file created there directly would get.
struct TOwner {
  uid_t User = uid_t(-1);
  gid_t Group = gid_t(-1);
};

TOwner NewContentOwner(const std::string& Target, const struct stat* Replaced) {
  if (Replaced) return {Replaced->st_uid, Replaced->st_gid};
  struct stat Folder;
  const std::string Dir = ExtractFilePath(Target).empty() ? "." : ExtractFilePath(Target);
  if (stat(Dir.c_str(), &Folder) == 0 && (Folder.st_mode & S_ISGID)) return {uid_t(-1), Folder.st_gid};
  return {};
}

// Only root may give a file to another user: then the group alone is kept, where it is one of
// ours. The mode comes last, since a change of owner clears the set-id bits. Through the open
// file, never its name: in a folder others may write, a link could stand at the name by now.
bool SetOwnerAndMode(int Handle, TOwner Owner, mode_t Mode) {
  if (fchown(Handle, Owner.User, Owner.Group) != 0) (void)fchown(Handle, uid_t(-1), Owner.Group);
  return fchmod(Handle, Mode) == 0;
}

bool SetOwnerAndMode(const std::string& Name, TOwner Owner, mode_t Mode) {
  const int Handle = open(Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (Handle < 0) return false;
  const bool Done = SetOwnerAndMode(Handle, Owner, Mode);
  const int Error = errno;
  close(Handle);
  errno = Error;
  return Done;
}

// The file a name finally stands for: a link is followed, so that its target is replaced.
std::string FinalName(const std::string& Name) {
  struct stat Info;
  if (lstat(Name.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Name;
  char Buffer[PATH_MAX];
  return realpath(Name.c_str(), Buffer) ? std::string(Buffer) : Name;
}

// The copy that a rename across file systems needs: a hidden sibling of Target, written whole
// and synced before it is renamed over Target. errno tells a failure.
bool CommitThroughSibling(const std::string& Finished, const std::string& Target, TOwner Owner, mode_t Mode) {
  std::string Sibling;
  Step(2);
  const int To = CreateSiblingCopy(Target, Sibling);
  if (To < 0) return false;
  const int From = open(Finished.c_str(), O_RDONLY | O_CLOEXEC);
  Step(3);
  bool Done = From >= 0 && CopyContent(From, To);
  Step(4);
  Done = Done && SetOwnerAndMode(To, Owner, Mode) && fsync(To) == 0;
  int Error = errno;
  if (From >= 0) close(From);
  if (close(To) != 0 && Done) {
    Done = false;
    Error = errno;
  }
  Step(5);
  if (Done && rename(Sibling.c_str(), Target.c_str()) != 0) {
    Done = false;
    Error = errno;
  }
  if (!Done) unlink(Sibling.c_str());
  ForgetSiblingCopy(Sibling);
  errno = Error;
  return Done;
}
}  // namespace

TCommitStepHandler SetCommitStepHandler(TCommitStepHandler Handler) { return CommitStep.Set(std::move(Handler)); }

bool CreateDirs(const std::string& Dir) {
  const std::string Full = AbsoluteName(Dir);
  for (size_t Pos = 1; Pos <= Full.size();) {
    const size_t Slash = std::min(Full.find('/', Pos), Full.size());
    const std::string Part = Full.substr(0, Slash);
    struct stat Info;
    if (stat(Part.c_str(), &Info) != 0 && mkdir(Part.c_str(), 0777) != 0 && errno != EEXIST) {
      ReportIOError(Part, errno);
      return false;
    }
    Pos = Slash + 1;
  }
  return true;
}

bool DeleteFileEx(const std::string& Name) {
  MainLogAdd("Delete file " + Quoted(Name), mlDebug);
  // Linux has no read-only attribute that stops a delete: the folder's permission decides.
  if (unlink(AbsoluteName(Name).c_str()) == 0) return true;
  ReportIOError(Name, errno);
  return false;
}

bool CopyFileEx(const std::string& Source, const std::string& Target, bool FailIfExists) {
  MainLogAdd("Copy file " + Quoted(Source) + " to " + Quoted(Target), mlDebug);
  while (!TryCopy(AbsoluteName(Source), AbsoluteName(Target), FailIfExists))
    if (!AskRetry(ErrorCodeToText(errno) + "\nDuring copying file \n" + Source + "\nto\n" + Target)) return false;
  return true;
}

bool RenameFileEx(const std::string& OldName, const std::string& NewName) {
  while (rename(AbsoluteName(OldName).c_str(), AbsoluteName(NewName).c_str()) != 0)
    if (!AskRetry(ErrorCodeToText(errno) + "\n" + OldName + "\n" + NewName)) return false;
  return true;
}

bool CommitFile(const std::string& Finished, const std::string& TargetName) {
  const std::string Target = FinalName(TargetName);
  struct stat Info;
  const bool Existed = stat(Target.c_str(), &Info) == 0;
  const mode_t Mode = Existed ? (Info.st_mode & 07777) : NewFileMode();
  const TOwner Owner = NewContentOwner(Target, Existed ? &Info : nullptr);
  for (;;) {
    Step(0);
    bool Done = false;
    if (!CommitAlwaysCopies) {
      Done = SetOwnerAndMode(Finished, Owner, Mode) && rename(Finished.c_str(), Target.c_str()) == 0;
      Step(1);
    }
    if (!Done && (CommitAlwaysCopies || errno == EXDEV)) Done = CommitThroughSibling(Finished, Target, Owner, Mode);
    if (Done) {
      Step(6);
      SyncFolder(ExtractFilePath(Target).empty() ? "." : ExtractFilePath(Target));
      return true;
    }
    if (!AskRetry(ErrorCodeToText(errno) + "\nDuring copying file \n" + Finished + "\nto\n" + TargetName)) return false;
  }
}

bool ReadBufferFromFile(const std::string& Name, std::string& Buffer) {
  TFile File;
  if (!File.Open(Name, fmReadOnly)) return false;
  Buffer.assign(size_t(File.FileSize()), '\0');
  const bool Done = File.BlockRead(Buffer.data(), File.FileSize());
  File.Close();
  return Done;
}

bool ReadStringFromFile(const std::string& Name, std::u16string& Text) {
  TFile File;
  if (!File.Open(Name, fmReadOnly)) return false;
  std::string Bytes(size_t(File.FileSize()), '\0');
  File.BlockRead(Bytes.data(), File.FileSize());
  Text.clear();
  // Without a byte-order mark, text that is valid UTF-8 is UTF-8 (as most editors write it);
  // anything else is the ANSI code page, Latin-1.
  if (File.Charset == fcUTF8 || IsValidUtf8(Bytes))
    Text = Utf8ToUtf16(Bytes);
  else
    for (char Byte : Bytes) Text += char16_t(uint8_t(Byte));
  File.Close();
  return true;
}

bool SameFileContents(const std::string& Name, const std::string& Bytes) {
  struct stat Info;
  if (stat(AbsoluteName(Name).c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) return false;
  TFile File;
  if (!File.Open(Name, fmReadOnly)) return false;
  bool Same = File.FileSize() == int64_t(Bytes.size());
  std::string Chunk;
  for (int64_t Pos = 0; Same && Pos < File.FileSize(); Pos += TFile::BufferSize) {
    Chunk.resize(size_t(std::min(TFile::BufferSize, File.FileSize() - Pos)));
    Same = File.BlockRead(Chunk.data(), int64_t(Chunk.size())) && Bytes.compare(size_t(Pos), Chunk.size(), Chunk) == 0;
  }
  File.Close();
  return Same;
}

bool WriteStringToFile(const std::string& Name, const std::u16string& Text, bool Append, int Charset) {
  std::string Bytes;
  if (Charset == fcUTF8) {
    Bytes = Utf16ToUtf8(Text);
  } else if (Charset == fcAnsi) {
    for (char16_t Unit : Text) Bytes += Unit < 256 ? char(Unit) : '?';
  } else {
    ReportWarning("Unsupported charset.");
    return false;
  }
  if (!Append && SameFileContents(Name, Bytes)) return true;
  TFile File;
  File.Charset = TFileCharset(Charset);
  if (!File.Open(Name, Append ? fmAppend : fmRewrite)) return false;
  const bool Done = File.WriteNoConversion(Bytes);
  return File.Close() && Done;
}

void ReadDir(std::vector<std::string>& Names, const std::string& Dir, bool Sorted, bool Recursive, bool Folders,
             bool Files, const std::vector<std::string>& Extensions) {
  const std::string Root = AbsoluteName(Dir);
  const size_t Before = Names.size();
  std::vector<std::string> Pending{""};  // folders still to list, relative to Root
  // Each folder is entered once: a link back up the tree would make the listing endless.
  std::set<std::pair<dev_t, ino_t>> Entered;
  while (!Pending.empty()) {
    const std::string Sub = Pending.back();
    Pending.pop_back();
    if (struct stat Folder; stat((Root + Sub).c_str(), &Folder) == 0) Entered.emplace(Folder.st_dev, Folder.st_ino);
    DIR* Listing = opendir((Root + Sub).c_str());
    if (!Listing) {
      ReportIOError(Root + Sub, errno);
      continue;
    }
    std::vector<std::string> Found;
    errno = 0;
    while (const dirent* Entry = readdir(Listing)) {
      const std::string Name = Entry->d_name;
      if (Name == "." || Name == "..") continue;
      struct stat Info;
      const bool IsDir = stat((Root + Sub + Name).c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
      if (IsDir) {
        if (Folders) Found.push_back(Sub + Name + "/");
        if (Recursive && Entered.emplace(Info.st_dev, Info.st_ino).second) Pending.insert(Pending.begin(), Sub + Name + "/");
      } else if (Files) {
        std::string Ext = ExtractFileExt(Name);
        std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return char(std::tolower(C)); });
        const bool Wanted = Extensions.empty() || std::any_of(Extensions.begin(), Extensions.end(), [&](std::string E) {
                              std::transform(E.begin(), E.end(), E.begin(), [](unsigned char C) { return char(std::tolower(C)); });
                              return Ext == "." + E;
                            });
        if (Wanted) Found.push_back(Sub + Name);
      }
      errno = 0;
    }
    if (errno != 0) ReportIOError(Root + Sub, errno);
    closedir(Listing);
    if (Sorted && Sub.empty())
      std::sort(Found.begin(), Found.end(), [](const std::string& A, const std::string& B) { return strcoll(A.c_str(), B.c_str()) < 0; });
    Names.insert(Names.end(), Found.begin(), Found.end());
  }
  if (LogEnabled(mlDebug))
    MainLogAdd(FormatInt64(2, int64_t(Names.size() - Before)) + " files found in folder " + Dir + ".", mlDebug);
}

double GetFileModified(const std::string& Name) {
  struct stat Info;
  if (stat(AbsoluteName(Name).c_str(), &Info) != 0) {
    ReportIOError(Name, errno);
    return EncodeDate(1601, 1, 1);
  }
  std::tm Local{};
  localtime_r(&Info.st_mtim.tv_sec, &Local);
  const double Seconds = double(Info.st_mtim.tv_sec + Local.tm_gmtoff) + Info.st_mtim.tv_nsec / 1e9;
  return EncodeDate(1970, 1, 1) + Seconds / 86400.0;
}
