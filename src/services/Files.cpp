// The program's folders and file names, and the conversions between stored and full names.

#include "services/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/ErrorCode.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "services/ProjectInfo.h"
#include "services/TempCopies.h"

extern char** environ;

std::string WorkDir, ExeFileName, ExeDir, GraphDir, SoundsDir, DataDir, TempDir, AppTempDir, AppDataDir, UserAppDir;
bool UserAppDirExisted = false;
std::string MainIniFileName, MainLogFileName;
TEnvironmentTable EnvironmentTable;

namespace {
std::string WithSlash(std::string Dir) {
  if (Dir.empty() || Dir.back() != '/') Dir += '/';
  return Dir;
}

// A folder that only we can enter: a real folder (not a link), ours, closed to group and others.
bool IsPrivateDir(const std::string& Dir) {
  struct stat Info;
  return lstat(Dir.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode) && Info.st_uid == geteuid() &&
         (Info.st_mode & 077) == 0;
}

// The temporary folder of this user: "_Lintavo-<uid>" in TempDir, created 0700. A folder of that
// name that is not private and ours (another user may create names in a shared /tmp) is never
// used; a fresh folder of an unpredictable name takes its place.
std::string MakeAppTempDir() {
  // A TMPDIR that names no folder (a typing error, a removed mount) would leave the program
  // without a place for its copies for the whole run: /tmp/ takes its place, checked alike.
  if (!DirectoryExists(TempDir)) {
    const std::string Note = "The temporary folder " + TempDir + " does not exist; using /tmp/.";
    std::fprintf(stderr, "%s: %s\n", ProjectInfo(piInternalName).c_str(), Note.c_str());
    MainLogAdd(Note, mlWarning);
    TempDir = "/tmp/";
  }
  const std::string Fixed = TempDir + "_" + ProjectInfo(piInternalName) + "-" + std::to_string(geteuid());
  if (mkdir(Fixed.c_str(), 0700) != 0 && errno != EEXIST) ReportIOError(Fixed, errno);
  if (IsPrivateDir(Fixed)) return Fixed + "/";
  std::string Pattern = Fixed + "-XXXXXX";
  if (mkdtemp(Pattern.data())) {
    ReportWarning("The temporary folder %1 is not private to this user; using %2.", {Fixed, Pattern});
    return Pattern + "/";
  }
  ReportIOError(Pattern, errno);
  return Fixed + "/";
}

// The variables whose values name folders that stay where they are; temporary and runtime
// folders are left out, since a name stored with them would point elsewhere next time.
const std::vector<std::string> StableFolderVariables = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                        "XDG_CACHE_HOME", "XDG_STATE_HOME"};

bool StartsWithFolder(const std::string& Name, const std::string& Folder) {
  return Name.compare(0, Folder.size(), Folder) == 0 &&
         (Name.size() == Folder.size() || Folder.back() == '/' || Name[Folder.size()] == '/');
}
}  // namespace

bool DirectoryExists(const std::string& Name) {
  struct stat Info;
  return stat(Name.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

bool FileExists(const std::string& Name) {
  struct stat Info;
  return stat(Name.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

std::string EnvironmentValue(const std::string& Name) {
  for (const auto& [Key, Value] : EnvironmentTable)
    if (Key == Name) return Value;
  return {};
}

void ComputePaths(const std::string& ExeFile, const std::string& CurrentDir, const TEnvironmentTable& Environment) {
  EnvironmentTable = Environment;
  WorkDir = WithSlash(CurrentDir);
  ExeFileName = ExeFile;
  ExeDir = ExtractFilePath(ExeFileName);
  if (ExeDir.empty()) ExeDir = WorkDir;
  GraphDir = ExeDir + "Graphics/";
  SoundsDir = ExeDir + "Sounds/";
  DataDir = ExeDir + "Data/";
  const std::string Home = EnvironmentValue("HOME");
  TempDir = WithSlash(EnvironmentValue("TMPDIR").empty() ? "/tmp" : EnvironmentValue("TMPDIR"));
  AppTempDir = MakeAppTempDir();
  RemoveLeftoverCopies();
  AppDataDir = EnvironmentValue("XDG_CONFIG_HOME");
  AppDataDir = WithSlash(AppDataDir.empty() ? WithSlash(Home) + ".config" : AppDataDir);
  UserAppDir = AppDataDir + ProjectInfo(piCompanyName) + "/" + ProjectInfo(piInternalName) + "/";
  UserAppDirExisted = DirectoryExists(UserAppDir);
  if (!UserAppDirExisted) CreateDirs(UserAppDir);
  const std::string IniName = ProjectInfo(piInternalName) + ".ini";
  const std::string IniDir = FileExists(ExeDir + IniName) ? ExeDir : UserAppDir;  // beside the program: portable
  MainIniFileName = IniDir + IniName;
  MainLogFileName = IniDir + "Log/" + ProjectInfo(piInternalName) + ".log";
}

void InitPaths() {
  if (!ExeFileName.empty()) return;
  char Buffer[PATH_MAX + 1];
  const ssize_t Length = readlink("/proc/self/exe", Buffer, PATH_MAX);
  const std::string Exe = Length > 0 ? std::string(Buffer, size_t(Length)) : std::string();
  std::string Current = getcwd(Buffer, sizeof Buffer) ? Buffer : "/";
  TEnvironmentTable Environment;
  for (char** Entry = environ; Entry && *Entry && **Entry; ++Entry) {
    const std::string Line = *Entry;
    const size_t Equal = Line.find('=');
    if (Equal != std::string::npos) Environment.emplace_back(Line.substr(0, Equal), Line.substr(Equal + 1));
  }
  if (Length <= 0) ReportWarning("Cannot find the program file (%1)", {ErrorCodeToText(errno)});
  ComputePaths(Exe, Current, Environment);
  // Qt and the programs started from here read TMPDIR themselves: after a fallback they use the
  // same folder (Qt would otherwise make its runtime folder in the file system's root).
  const std::string Given = EnvironmentValue("TMPDIR");
  if (!Given.empty() && WithSlash(Given) != TempDir) setenv("TMPDIR", TempDir.substr(0, TempDir.size() - 1).c_str(), 1);
}

std::string ExpandEnvironmentNames(const std::string& Text) {
  std::string Result;
  size_t Pos = 0;
  while (Pos < Text.size()) {
    const size_t Open = Text.find('%', Pos);
    if (Open == std::string::npos) break;
    const size_t Close = Text.find('%', Open + 1);
    if (Close == std::string::npos) break;
    const std::string Value = EnvironmentValue(Text.substr(Open + 1, Close - Open - 1));
    if (Close == Open + 1) {  // "%%": a "%" of the name itself
      Result += Text.substr(Pos, Open - Pos) + "%";
      Pos = Close + 1;
    } else if (Value.empty()) {  // left in place; the scan resumes at its closing "%"
      Result += Text.substr(Pos, Close - Pos);
      Pos = Close;
    } else {
      Result += Text.substr(Pos, Open - Pos) + Value;
      Pos = Close + 1;
    }
  }
  return Result + Text.substr(Pos);
}

std::string ExpandDir(const std::string& Name) { return AbsoluteName(ExpandEnvironmentNames(Name)); }

std::string AbsoluteName(const std::string& Name) { return !Name.empty() && Name[0] == '/' ? Name : ExeDir + Name; }

std::string ShortDir(const std::string& Name) {
  const auto Literal = [](const std::string& Part) {
    std::string Doubled;
    for (char C : Part) Doubled += C == '%' ? "%%" : std::string(1, C);
    return Doubled;
  };
  if (!ExeDir.empty() && Name.compare(0, ExeDir.size(), ExeDir) == 0) return Literal(Name.substr(ExeDir.size()));
  // The most specific folder first: XDG_CONFIG_HOME before the HOME that holds it.
  std::vector<std::pair<std::string, std::string>> Folders;
  for (const std::string& Variable : StableFolderVariables) {
    std::string Folder = EnvironmentValue(Variable);
    while (Folder.size() > 1 && Folder.back() == '/') Folder.pop_back();
    if (Folder.size() > 1 && Folder[0] == '/') Folders.emplace_back(Variable, Folder);
  }
  std::stable_sort(Folders.begin(), Folders.end(),
                   [](const auto& A, const auto& B) { return A.second.size() > B.second.size(); });
  for (const auto& [Variable, Folder] : Folders) {
    if (!StartsWithFolder(Name, Folder)) continue;
    std::string Rest = Name.substr(Folder.size());
    // A value written with its final "/" brings that "/" back when it is expanded.
    if (EnvironmentValue(Variable).back() == '/' && !Rest.empty()) Rest.erase(0, 1);
    return "%" + Variable + "%" + Literal(Rest);
  }
  return Literal(Name);
}

std::string ExtractFilePath(const std::string& Name) {
  const size_t Slash = Name.rfind('/');
  return Slash == std::string::npos ? std::string() : Name.substr(0, Slash + 1);
}

std::string ExtractFileName(const std::string& Name) {
  const size_t Slash = Name.rfind('/');
  return Slash == std::string::npos ? Name : Name.substr(Slash + 1);
}

std::string ExtractFileExt(const std::string& Name) {
  const std::string Part = ExtractFileName(Name);
  const size_t Dot = Part.rfind('.');
  return Dot == std::string::npos ? std::string() : Part.substr(Dot);
}

std::string DelFileExt(const std::string& Name) { return Name.substr(0, Name.size() - ExtractFileExt(Name).size()); }

std::string AddAfterName(const std::string& Name, const std::string& Text) {
  return DelFileExt(Name) + Text + ExtractFileExt(Name);
}

std::string ExistingDirOf(const std::string& Name) { return ExistingDirOfFullName(ExpandDir(Name)); }

std::string ExistingDirOfFullName(const std::string& FullName) {
  std::string Dir = AbsoluteName(FullName);
  while (Dir.size() > 1 && !DirectoryExists(Dir)) {
    if (Dir.back() == '/') Dir.pop_back();
    Dir = ExtractFilePath(Dir);
    if (Dir.empty()) return "/";
  }
  return WithSlash(Dir);
}

std::string FileFilter(const std::string& Description, const std::vector<std::string>& Extensions) {
  std::string Patterns;
  for (const std::string& Extension : Extensions)
    Patterns += (Patterns.empty() ? "" : ";") + (Extension.find('.') == std::string::npos ? "*." + Extension : Extension);
  return Description + " (" + Patterns + ")|" + Patterns;
}

std::string AllFilesFilter() { return FileFilter("All Files", {"*"}); }
std::string TextFileFilter() { return FileFilter("Text file", {"txt"}); }
std::string TextAndAllFilesFilter() { return TextFileFilter() + "|" + AllFilesFilter(); }
std::string WaveFileFilter() { return FileFilter("Sound Wave", {"wav"}); }

std::string AnyFilesFilter(const std::vector<std::string>& Extensions, const std::vector<std::string>& Descriptions) {
  std::string Result;
  if (Extensions.size() >= 2) {
    std::string Names, Patterns;
    for (const std::string& Extension : Extensions) {
      Names += (Names.empty() ? "" : ", ") + Extension;
      Patterns += (Patterns.empty() ? "" : ";") + ("*." + Extension);
    }
    Result = "Any (" + Names + ")|" + Patterns + "|";
  }
  for (size_t i = 0; i < Extensions.size(); ++i)
    Result += (i < Descriptions.size() ? Descriptions[i] : std::string()) + " (*." + Extensions[i] + ")|*." +
              Extensions[i] + "|";
  return Result + AllFilesFilter();
}

std::string ProgramIconFileName() { return GraphDir + "Lintavo.png"; }
