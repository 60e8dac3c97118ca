/*
 * Tests the path computation and the file routines against a scratch tree under Root that the
 * fixture provides. SetPaths and ComputePaths recompute the global folder names from a given
 * environment, and each test then checks those globals. Results stay in place until the next call,
 * so the order of calls inside a test matters. Failures that the routines report are read back
 * through Messages(), MessageHistory and Log.
 */
#include "services/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "services/File.h"
#include "services/ProjectInfo.h"
#include "FileFixture.h"
#include "numeric/OutputFormat.h"

namespace {
using PathsTest = FileFixture;
using FileRoutinesTest = FileFixture;

// The fixture's first computation creates the user folder, so UserAppDirExisted is false here.
TEST_F(PathsTest, FoldersFollowTheProgramAndTheUser) {
  EXPECT_EQ(ExeDir, Root + "bin/");
  EXPECT_EQ(GraphDir, Root + "bin/Graphics/");
  EXPECT_EQ(WorkDir, Root);
  EXPECT_EQ(AppDataDir, Root + "home/.config/");
  EXPECT_EQ(UserAppDir, Root + "home/.config/Morbek/Lintavo/");
  EXPECT_FALSE(UserAppDirExisted);  // created now: the first run
  EXPECT_TRUE(std::filesystem::is_directory(UserAppDir));
  EXPECT_EQ(MainIniFileName, UserAppDir + "Lintavo.ini");
  EXPECT_EQ(MainLogFileName, UserAppDir + "Log/Lintavo.log");
  // A XDG_CONFIG_HOME value given without a trailing slash still yields a folder name that ends in
  // "/".
  SetPaths({{"XDG_CONFIG_HOME", Root + "conf"}});
  EXPECT_EQ(UserAppDir, Root + "conf/Morbek/Lintavo/");
  // The second computation finds the folder the first one made, which sets UserAppDirExisted.
  SetPaths();
  EXPECT_TRUE(UserAppDirExisted);
}

TEST_F(PathsTest, AnIniFileBesideTheProgramMakesItPortable) {
  // An empty file is enough: the ini and the log then both live under ExeDir.
  Put(Root + "bin/Lintavo.ini", "");
  SetPaths();
  EXPECT_EQ(MainIniFileName, Root + "bin/Lintavo.ini");
  EXPECT_EQ(MainLogFileName, Root + "bin/Log/Lintavo.log");
}

TEST_F(PathsTest, TheTemporaryFolderIsPrivate) {
  // The effective user id is in the name, so users sharing one temporary folder get separate
  // subfolders, and only mode 0700 is accepted.
  const std::string Expected = Root + "tmp/_Lintavo-" + std::to_string(geteuid()) + "/";
  EXPECT_EQ(AppTempDir, Expected);
  struct stat Info;
  ASSERT_EQ(stat(AppTempDir.c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0700u);
  // A folder of that name open to others (or a link planted there) is never used.
  std::filesystem::remove(Expected);
  std::filesystem::create_directory(Root + "elsewhere");
  std::filesystem::create_directory_symlink(Root + "elsewhere", Root + "tmp/_Lintavo-" + std::to_string(geteuid()));
  SetPaths();
  EXPECT_NE(AppTempDir, Expected);
  // The replacement is a sibling made of the expected name without its slash, followed by "-" and
  // a suffix; the planted link is never reused.
  EXPECT_EQ(AppTempDir.find(Expected.substr(0, Expected.size() - 1) + "-"), 0u);
  // lstat is used so that a link in that place would fail the S_ISDIR check instead of being
  // followed.
  ASSERT_EQ(lstat(AppTempDir.c_str(), &Info), 0);
  EXPECT_TRUE(S_ISDIR(Info.st_mode));
  EXPECT_EQ(Info.st_mode & 0777, 0700u);
  EXPECT_NE(Messages().back().find("is not private"), std::string::npos);
}

// A TMPDIR that does not exist gives way to /tmp/, with the same checks and without a question.
TEST_F(PathsTest, AMissingTemporaryFolderGivesWayToTmp) {
  // ComputePaths takes the program file, the working folder and the environment as arguments, so
  // the process environment is left alone.
  ComputePaths(Root + "bin/lintavo", Root, {{"HOME", Root + "home"}, {"TMPDIR", Root + "gone"}});
  EXPECT_EQ(TempDir, "/tmp/");
  EXPECT_EQ(AppTempDir.find("/tmp/_Lintavo-" + std::to_string(geteuid())), 0u);
  struct stat Info;
  ASSERT_EQ(lstat(AppTempDir.c_str(), &Info), 0);
  EXPECT_TRUE(S_ISDIR(Info.st_mode));
  EXPECT_EQ(Info.st_uid, geteuid());
  // The owner must be this user and no group or other bits may be set.
  EXPECT_EQ(Info.st_mode & 077, 0u);
  // The fallback does not create the missing TMPDIR.
  EXPECT_FALSE(std::filesystem::exists(Root + "gone"));
  EXPECT_TRUE(WriteStringToFile(Root + "saved.txt", u"saved", false, fcUTF8));  // through a copy there
  EXPECT_EQ(Read(Root + "saved.txt"), "\xEF\xBB\xBFsaved");
  // The fallback leaves no message behind.
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Qt and the programs started from here read TMPDIR themselves: after the fallback they use
// /tmp/ too (Qt would otherwise make its runtime folder in the file system's root).
TEST_F(PathsTest, TheProgramsEnvironmentFollowsTheTemporaryFolder) {
  // A child process is forked because InitPaths reads and changes the real environment; the
  // parent's environment and globals stay untouched.
  const pid_t Child = fork();
  if (Child == 0) {
    setenv("HOME", (Root + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Root + "home/.config").c_str(), 1);
    setenv("TMPDIR", (Root + "gone").c_str(), 1);
    ExeFileName.clear();  // the paths are computed anew, from this process's environment
    InitPaths();
    // The exit code is 0 only if both the global and the environment moved; TMPDIR is written
    // without the trailing slash that TempDir keeps.
    _exit(TempDir == "/tmp/" && std::string(getenv("TMPDIR")) == "/tmp" ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  // WIFEXITED is checked first, so a crash in the child fails the test instead of reading a
  // meaningless exit code.
  EXPECT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0);
}

TEST_F(PathsTest, StoredNamesExpandAndShortenBack) {
  // EMPTY has an empty value that must not match every name as a prefix; the unchanged names
  // further down show it does not.
  SetPaths({{"XDG_CONFIG_HOME", Root + "home/.config/"}, {"EMPTY", ""}, {"TMPDIR", Root + "tmp"}});
  // Relative names are resolved against ExeDir, and absolute names pass through unchanged.
  EXPECT_EQ(ExpandDir(""), ExeDir);
  EXPECT_EQ(ExpandDir("Graphics/Com.png"), ExeDir + "Graphics/Com.png");
  EXPECT_EQ(ExpandDir("/etc/passwd"), "/etc/passwd");
  EXPECT_EQ(ExpandDir("%HOME%/x.dat"), Root + "home/x.dat");
  // The round trip covers a name under ExeDir, one under a variable's folder, one under HOME and
  // one outside all of them.
  for (const std::string& Full : {ExeDir + "Data/Log.dat", Root + "home/.config/Morbek/Lintavo/Log.dat",
                                  Root + "home/work/r.txt", std::string("/srv/data.txt")})
    EXPECT_EQ(ExpandDir(ShortDir(Full)), Full) << Full;
  EXPECT_EQ(ShortDir(ExeDir + "Data/Log.dat"), "Data/Log.dat");
  // XDG_CONFIG_HOME ends in "/", so nothing follows the closing "%"; HOME has no trailing slash,
  // so "/b.txt" keeps its slash.
  EXPECT_EQ(ShortDir(Root + "home/.config/a.txt"), "%XDG_CONFIG_HOME%a.txt");  // the most specific
  EXPECT_EQ(ShortDir(Root + "home/b.txt"), "%HOME%/b.txt");
  EXPECT_EQ(ShortDir(Root + "homework/b.txt"), Root + "homework/b.txt");  // only whole folders
  EXPECT_EQ(ShortDir(Root + "tmp/t.txt"), Root + "tmp/t.txt");  // no variable of a passing folder
  std::string Upper = ExeDir;
  // Upper-casing one character leaves a name that no longer matches ExeDir.
  Upper[1] = char(std::toupper(Upper[1]));
  EXPECT_EQ(ShortDir(Upper + "x"), Upper + "x");  // names compare exactly
}

// A name chosen in a dialog is taken as it is written: a "%" in it is stored so that the stored
// name never expands into another file's name.
TEST_F(PathsTest, PercentSignsOfChosenNamesStayLiteral) {
  // These variables are set so that any unescaped %LANG% or %LOGNAME% in a name would really
  // expand.
  SetPaths({{"LANG", "C.UTF-8"}, {"LOGNAME", "root"}});
  for (const std::string& Full : {Root + "home/report_%LANG%.txt", ExeDir + "run_%LOGNAME%.dat",
                                  std::string("/srv/100%.txt"), std::string("/srv/%%/%.txt")})
    EXPECT_EQ(ExpandDir(ShortDir(Full)), Full) << ShortDir(Full);
  // Each "%" of the name itself is doubled, while the "%HOME%" prefix added by shortening is not.
  EXPECT_EQ(ShortDir(Root + "home/report_%LANG%.txt"), "%HOME%/report_%%LANG%%.txt");
  EXPECT_EQ(ExpandEnvironmentNames("%%LANG%%"), "%LANG%");
  EXPECT_EQ(ExpandEnvironmentNames("%LANG%%LANG%"), "C.UTF-8C.UTF-8");
}

TEST_F(PathsTest, EnvironmentNamesExpand) {
  SetPaths({{"A", "1"}, {"EMPTY", ""}});
  EXPECT_EQ(ExpandEnvironmentNames("%A%/%A%"), "1/1");
  EXPECT_EQ(ExpandEnvironmentNames("%UNKNOWN%x%A%"), "%UNKNOWN%x1");  // resumes at the closing "%"
  // A lone "%" or an unclosed pair is copied through unchanged.
  EXPECT_EQ(ExpandEnvironmentNames("100%"), "100%");
  EXPECT_EQ(ExpandEnvironmentNames("%A"), "%A");
}

TEST_F(PathsTest, NamePartsAndExistingFolders) {
  // Only the last extension is removed, and a dot in a folder name is never taken for one.
  EXPECT_EQ(DelFileExt("/a.b/c.tar.gz"), "/a.b/c.tar");
  EXPECT_EQ(DelFileExt("/a.b/c"), "/a.b/c");
  // The suffix goes between the name and its extension.
  EXPECT_EQ(AddAfterName("/x/Log.dat", "-1"), "/x/Log-1.dat");
  // The routine walks up to the nearest folder that exists and returns it with a trailing slash,
  // falling back to "/" at the top.
  EXPECT_EQ(ExistingDirOf(Root + "home/no/such/file.txt"), Root + "home/");
  EXPECT_EQ(ExistingDirOf("/no-such-folder-here/x"), "/");
  EXPECT_EQ(ExistingDirOf(Root + "bin/"), Root + "bin/");
}

TEST_F(PathsTest, DialogFilters) {
  // Filters are label and pattern pairs joined by "|".
  EXPECT_EQ(TextAndAllFilesFilter(), "Text file (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(FileFilter("Pictures", {"png", "a.jpg"}), "Pictures (*.png;a.jpg)|*.png;a.jpg");
  EXPECT_EQ(WaveFileFilter(), "Sound Wave (*.wav)|*.wav");
  // An "Any" entry that combines all extensions comes first only when there is more than one
  // extension, as the next line shows.
  EXPECT_EQ(AnyFilesFilter({"dat", "txt"}, {"Probe", "Text"}),
            "Any (dat, txt)|*.dat;*.txt|Probe (*.dat)|*.dat|Text (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(AnyFilesFilter({"dat"}, {"Probe"}), "Probe (*.dat)|*.dat|All Files (*.*)|*.*");
}

TEST_F(PathsTest, ProjectInfoNamesTheProgram) {
  EXPECT_EQ(ProjectInfo(piCompanyName), "Morbek");
  EXPECT_EQ(ProjectInfo(piInternalName), "Lintavo");
  // Only the presence of a dot is checked, so the test does not depend on the version number.
  EXPECT_NE(ProjectInfo(piFileVersion).find('.'), std::string::npos);
  EXPECT_EQ(ProjectInfoKey(piProductVersion), "ProductVersion");
  EXPECT_EQ(ProjectInfoKey(piWeb), "Web");
}

TEST_F(FileRoutinesTest, FoldersCopiesRenamesAndDeletes) {
  EXPECT_TRUE(CreateDirs(Root + "a/b/c/"));
  // An existing folder, with or without a trailing slash, counts as success.
  EXPECT_TRUE(CreateDirs(Root + "a/b"));  // existing: success
  Put(Root + "a/src.txt", "content");
  EXPECT_TRUE(CopyFileEx(Root + "a/src.txt", Root + "a/b/copy.txt", true));
  EXPECT_EQ(Read(Root + "a/b/copy.txt"), "content");
  // A second copy onto the existing target fails, and the failure is reported as a message.
  EXPECT_FALSE(CopyFileEx(Root + "a/src.txt", Root + "a/b/copy.txt", true));  // exists; "&Ignore"
  EXPECT_NE(Messages().back().find("During copying file"), std::string::npos);
  // Renaming onto src.txt, which still exists, succeeds and replaces it.
  EXPECT_TRUE(RenameFileEx(Root + "a/b/copy.txt", Root + "a/src.txt"));
  EXPECT_FALSE(std::filesystem::exists(Root + "a/b/copy.txt"));
  EXPECT_TRUE(DeleteFileEx(Root + "a/src.txt"));
  EXPECT_FALSE(DeleteFileEx(Root + "a/src.txt"));
  Put(Root + "plain", "");
  // A plain file in the way makes folder creation fail.
  EXPECT_FALSE(CreateDirs(Root + "plain/sub"));
}

TEST_F(FileRoutinesTest, FoldersAreListed) {
  CreateDirs(Root + "list/sub/");
  for (const char* Name : {"b.TXT", "a.txt", "c.dat", "sub/d.txt"}) Put(Root + "list/" + Name, "");
  std::vector<std::string> Names{"kept"};
  // ReadDir appends to the vector instead of clearing it, so "kept" stays first.
  ReadDir(Names, Root + "list/", true, false, true, true);
  EXPECT_EQ(Names, (std::vector<std::string>{"kept", "a.txt", "b.TXT", "c.dat", "sub/"}));
  Names.clear();
  // With the "txt" filter, "b.TXT" still matches, so extensions are compared without regard to
  // case; the recursive call adds "sub/d.txt".
  ReadDir(Names, Root + "list/", true, true, false, true, {"txt"});
  EXPECT_EQ(Names, (std::vector<std::string>{"a.txt", "b.TXT", "sub/d.txt"}));
  EXPECT_EQ(Log.Lines.back().first, "3 files found in folder " + Root + "list/.");
}

// Links back up the tree would make a recursive listing go on without end: each folder is
// entered once.
TEST_F(FileRoutinesTest, LinksToFoldersAboveDoNotLoopARecursiveListing) {
  CreateDirs(Root + "loop/sub/");
  Put(Root + "loop/sub/f.txt", "");
  // "up" points back at loop/ and "self" at sub/; both are listed as folders but never entered, so
  // no deeper names appear.
  std::filesystem::create_directory_symlink("..", Root + "loop/sub/up");
  std::filesystem::create_directory_symlink(".", Root + "loop/sub/self");
  std::vector<std::string> Names;
  ReadDir(Names, Root + "loop/", true, true, true, true);
  // The names are sorted first because the test does not depend on listing order.
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"sub/", "sub/f.txt", "sub/self/", "sub/up/"}));
}

TEST_F(FileRoutinesTest, ModificationTimes) {
  Put(Root + "t.txt", "");
  // Stamped 2011-01-17 07:05:03.5 UTC and read in a zone two hours east of it.
  const timespec Stamp[2] = {{0, UTIME_OMIT}, {1295247903, 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (Root + "t.txt").c_str(), Stamp, 0), 0);
  const char* Zone = getenv("TZ");
  // TZ is saved so it can be restored afterwards, or unset if it was absent, keeping other tests
  // unaffected.
  const std::string SavedZone = Zone ? Zone : "";
  setenv("TZ", "UTC-2", 1);
  tzset();
  const double Modified = GetFileModified(Root + "t.txt");
  Zone ? setenv("TZ", SavedZone.c_str(), 1) : unsetenv("TZ");
  tzset();
  // The value is local time as a day count: 07:05:03.5 UTC plus two hours is 9*3600+5*60+3.5 =
  // 32703.5 seconds, divided by 86400.
  EXPECT_NEAR(Modified, EncodeDate(2011, 1, 17) + (9 * 3600 + 5 * 60 + 3.5) / 86400, 1e-9);
  // A missing file gives this fixed value and logs an error.
  EXPECT_EQ(GetFileModified(Root + "missing"), EncodeDate(1601, 1, 1));
  EXPECT_EQ(MessageHistory.back().MsgType, mlError);
}
}  // namespace
