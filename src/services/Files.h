#pragma once
// Where the program's files live, and the small file routines every part uses. Folder names end
// with "/". Failures are reported to the user (logged first, then the message dialog) and turn
// into a false result; nothing here throws.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using TEnvironmentTable = std::vector<std::pair<std::string, std::string>>;

// Computed once by InitPaths, read-only afterwards.
extern std::string WorkDir;      // the current folder at start
extern std::string ExeFileName;  // the running program file (/proc/self/exe)
extern std::string ExeDir;
extern std::string GraphDir;     // ExeDir + "Graphics/"
extern std::string SoundsDir;    // ExeDir + "Sounds/"
extern std::string DataDir;      // ExeDir + "Data/"
extern std::string TempDir;      // $TMPDIR, else /tmp/
extern std::string AppTempDir;   // private to this user: mode 0700, owned by us
extern std::string AppDataDir;   // $XDG_CONFIG_HOME, else ~/.config/
extern std::string UserAppDir;   // AppDataDir + CompanyName/InternalName/
extern bool UserAppDirExisted;   // false on this user's first run
extern std::string MainIniFileName;
extern std::string MainLogFileName;
extern TEnvironmentTable EnvironmentTable;

// The program's icon, drawn at build time: the windows' icon and that of its desktop entries.
std::string ProgramIconFileName();

// Reads the program file, the current folder and the environment of this process and computes
// the names above; a second call does nothing.
void InitPaths();
// The same from given inputs (tests, and InitPaths itself); always recomputes.
void ComputePaths(const std::string& ExeFile, const std::string& CurrentDir, const TEnvironmentTable& Environment);

// Full name from a stored one: empty gives ExeDir; %NAME% is replaced by the variable's value
// and "%%" by "%"; an absolute name stays; any other name is taken relative to ExeDir.
std::string ExpandDir(const std::string& Name);
// A name as it is written, never expanded: an absolute name stays, any other is taken relative
// to ExeDir. The file routines and TFile take names so; only stored names are expanded.
std::string AbsoluteName(const std::string& Name);
// Stored form of a full name: relative to ExeDir when inside it, else with the most specific
// stable folder variable (HOME, the XDG folders) in front as %NAME%. Names compare exactly. Every
// "%" of the name itself is doubled, so that ExpandDir gives back exactly the name.
std::string ShortDir(const std::string& Name);
// Replaces each %NAME% by its value and "%%" by "%"; an empty or unknown variable stays as written.
std::string ExpandEnvironmentNames(const std::string& Text);
// The value of a variable of EnvironmentTable, empty when it has none.
std::string EnvironmentValue(const std::string& Name);

std::string ExtractFilePath(const std::string& Name);  // up to and including the last "/"
std::string ExtractFileName(const std::string& Name);  // after the last "/"
std::string ExtractFileExt(const std::string& Name);   // from the last "." of the name part
std::string DelFileExt(const std::string& Name);
std::string AddAfterName(const std::string& Name, const std::string& Text);
bool DirectoryExists(const std::string& Name);
bool FileExists(const std::string& Name);  // a regular file
// The deepest existing folder of the expanded name, ending with "/"; at least "/".
std::string ExistingDirOf(const std::string& Name);
// The same of a full name, taken as it is written.
std::string ExistingDirOfFullName(const std::string& FullName);

// Dialog filters: description and patterns alternate, separated by "|".
std::string FileFilter(const std::string& Description, const std::vector<std::string>& Extensions);
std::string AllFilesFilter();
std::string TextFileFilter();
std::string TextAndAllFilesFilter();
std::string WaveFileFilter();
std::string AnyFilesFilter(const std::vector<std::string>& Extensions, const std::vector<std::string>& Descriptions);

bool CreateDirs(const std::string& Dir);
bool DeleteFileEx(const std::string& Name);
bool CopyFileEx(const std::string& Source, const std::string& Target, bool FailIfExists);
bool RenameFileEx(const std::string& OldName, const std::string& NewName);
// Whole files. Text is UTF-16; bytes are the content after the byte-order mark.
bool ReadStringFromFile(const std::string& Name, std::u16string& Text);
bool WriteStringToFile(const std::string& Name, const std::u16string& Text, bool Append, int Charset);
bool SameFileContents(const std::string& Name, const std::string& Bytes);
bool ReadBufferFromFile(const std::string& Name, std::string& Buffer);

// Appends the entries of Dir (folders with "/" appended) to Names; Extensions without ".".
void ReadDir(std::vector<std::string>& Names, const std::string& Dir, bool Sorted, bool Recursive, bool Folders,
             bool Files, const std::vector<std::string>& Extensions = {});
// Last-write time as a local date-time value; the date-time of 1601-01-01 when it cannot be read.
double GetFileModified(const std::string& Name);

// Makes Finished the new content of Target in one step: a crash at any moment leaves either the
// old or the new Target whole. Finished is consumed. Reports failures; true on success.
bool CommitFile(const std::string& Finished, const std::string& Target);
// Test seams of CommitFile: a handler called before each of its steps (returns the previous one);
// and forcing the way through a copy in the target's folder that a rename across file systems takes.
using TCommitStepHandler = std::function<void(int Step)>;
TCommitStepHandler SetCommitStepHandler(TCommitStepHandler Handler);
extern bool CommitAlwaysCopies;
