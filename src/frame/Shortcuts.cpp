/*
 * Writes, checks and removes freedesktop desktop entries: launchers in the applications menu and
 * on the desktop, and an autostart entry. Folders come from XDG variables with home-folder
 * fallbacks; the desktop folder is asked of xdg-user-dir. DesktopEntry builds each entry from the
 * project info around an Exec value made by DesktopExecArgument. WriteEntry creates the folder,
 * writes the entry without a byte-order mark, then sets the file mode.
 */
#include "frame/Shortcuts.h"

#include <sys/stat.h>

#include <QProcess>

#include "services/File.h"
#include "services/Files.h"
#include "services/ProjectInfo.h"

namespace {
// "/home/a" becomes "/home/a/", and "" stays "".
std::string WithSlash(const std::string& Dir) { return Dir.empty() || Dir.back() == '/' ? Dir : Dir + "/"; }

std::string HomeDir() { return WithSlash(EnvironmentValue("HOME")); }

std::string DataHomeDir() {
  const std::string Dir = EnvironmentValue("XDG_DATA_HOME");
  // An unset or empty XDG_DATA_HOME falls back to HOME/.local/share/, as the XDG base directory
  // rules give.
  return Dir.empty() ? HomeDir() + ".local/share/" : WithSlash(Dir);
}

// What xdg-user-dir says, asked with the program's environment; HOME/Desktop when it cannot
// tell or names the home folder itself (no desktop folder of its own).
std::string DesktopDir() {
  QProcess Lookup;
  QProcessEnvironment Environment;
  for (const auto& [Name, Value] : EnvironmentTable)
    Environment.insert(QString::fromStdString(Name), QString::fromStdString(Value));
  Lookup.setProcessEnvironment(Environment);
  Lookup.start("xdg-user-dir", {"DESKTOP"});
  std::string Dir;
  // Waits at most 5 seconds. A timeout, crash or non-zero exit leaves Dir empty; trimming removes
  // the output's trailing newline.
  if (Lookup.waitForFinished(5000) && Lookup.exitStatus() == QProcess::NormalExit && Lookup.exitCode() == 0)
    Dir = WithSlash(QString::fromLocal8Bit(Lookup.readAllStandardOutput()).trimmed().toStdString());
  // Rejects an empty answer, "/", relative paths and the home folder itself. Example: an answer of
  // "/home/a" becomes "/home/a/", which equals HomeDir(), so the result is "/home/a/Desktop/".
  if (Dir.size() < 2 || Dir.front() != '/' || Dir == HomeDir()) Dir = HomeDir() + "Desktop/";
  return Dir;
}

// A string value of a desktop entry.
std::string DesktopString(const std::string& Text) {
  std::string Escaped;
  for (const char c : Text) switch (c) {
      case '\\': Escaped += "\\\\"; break;
      case '\n': Escaped += "\\n"; break;
      case '\t': Escaped += "\\t"; break;
      case '\r': Escaped += "\\r"; break;
      default: Escaped += c;
    }
  return Escaped;
}

// Exec is inserted as given, so the caller must escape it; the other values are escaped here.
std::string DesktopEntry(const std::string& Exec) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=" + DesktopString(ProjectInfo(piProductName)) + "\n"
         "Comment=" + DesktopString(ProjectInfo(piFileDescription)) + "\n"
         "Exec=" + Exec + "\n"
         "Path=" + DesktopString(ExeDir) + "\n"
         "Icon=" + DesktopString(ProgramIconFileName()) + "\n"
         "Terminal=false\n"
         "Categories=Utility;Electronics;\n";
}

bool WriteEntry(const std::string& FileName, const std::string& Text, mode_t Mode) {
  if (!CreateDirs(ExtractFilePath(FileName))) return false;
  // Desktop entries are UTF-8 without a byte-order mark.
  TFile File;
  if (!File.Open(FileName, fmRewrite, FileFlagNoByteOrderMark)) return false;
  const bool Written = File.WriteNoConversion(Text);
  // Close is evaluated first, so the file is closed even when the write failed.
  if (!File.Close() || !Written) return false;
  // The mode is set after closing, so it replaces the mode the open gave a new file.
  chmod(FileName.c_str(), Mode);
  return true;
}

// True when the file is already absent, so deleting twice succeeds.
bool DeleteWhenPresent(const std::string& FileName) { return !FileExists(FileName) || DeleteFileEx(FileName); }
}  // namespace

// Two layers of escaping: first the Exec quoting rules, then string-value escaping. Example: a$b%c
// gives "a\$b%%c" after quoting, and DesktopString then doubles the backslash.
std::string DesktopExecArgument(const std::string& Argument) {
  std::string Quoted = "\"";
  for (const char c : Argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') Quoted += '\\';
    Quoted += c;
    if (c == '%') Quoted += '%';  // "%%" is a plain "%", not a field code
  }
  return DesktopString(Quoted + "\"");
}

std::string ShortcutFileName(TShortcutKind Kind) {
  // Both kinds share one file name and differ only by folder.
  const std::string Name = ProjectInfo(piProductName) + ".desktop";
  switch (Kind) {
    case skStartMenu: return DataHomeDir() + "applications/" + Name;
    case skDesktop: return DesktopDir() + Name;
    case skQuickLaunch: break;
  }
  return {};
}

bool ShortcutFile(TShortcutKind Kind, TShortcutAction Action) {
  const std::string FileName = ShortcutFileName(Kind);
  // For quick launch, exists and create give false, and delete gives true.
  if (FileName.empty()) return Action == saDelete;  // nothing there to find, make or remove
  switch (Action) {
    case saExists: return FileExists(FileName);
    // A launcher on the desktop must be executable to be trusted by the file managers.
    case saCreate: return WriteEntry(FileName, DesktopEntry(DesktopExecArgument(ExeFileName)), Kind == skDesktop ? 0755 : 0644);
    case saDelete: return DeleteWhenPresent(FileName);
  }
  return false;
}

std::string RunAtStartupFileName() { return AppDataDir + "autostart/" + ProjectInfo(piInternalName) + ".desktop"; }

bool RegisterRunAtStartup(const std::string& Parameters) {
  // Parameters are only string-escaped, not quoted, so blanks split them into several arguments.
  // With the default, Exec reads as the quoted program file followed by -Minimized.
  return WriteEntry(RunAtStartupFileName(), DesktopEntry(DesktopExecArgument(ExeFileName) + " " + DesktopString(Parameters)) +
                                                "X-GNOME-Autostart-enabled=true\n",
                    0644);
}

bool UnregisterRunAtStartup() { return DeleteWhenPresent(RunAtStartupFileName()); }

// Only checks that the file is present, not what it contains.
bool RunAtStartupRegistered() { return FileExists(RunAtStartupFileName()); }
