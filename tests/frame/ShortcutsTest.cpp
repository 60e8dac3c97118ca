/*
 * Tests the desktop entries the program writes for the menu, the desktop and the autostart, and
 * the quoting of the program path on their Exec line. The fixture computes every path from a
 * program file in a folder with a blank and from a fixed environment, so each test reads and
 * writes under Root only. Existence checks, creation and deletion all run through ShortcutFile,
 * and the Exec text the tests expect is built by Exec.
 */
#include "frame/Shortcuts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "services/FileFixture.h"

namespace {
struct ShortcutsTest : FileFixture {
  ShortcutsTest() {
    std::filesystem::create_directories(Root + "my programs");
    // The program lies in a folder with a blank; the XDG folders are the test's.
    ComputePaths(Root + "my programs/lintavo", Root,
                 {{"HOME", Root + "home"}, {"TMPDIR", Root + "tmp"}, {"XDG_CONFIG_HOME", Root + "config"},
                  {"XDG_DATA_HOME", Root + "data"}});
  }
  // A failed stat leaves Info zeroed, so a missing file reports mode 0.
  static mode_t Mode(const std::string& Name) {
    struct stat Info {};
    stat(Name.c_str(), &Info);
    return Info.st_mode & 0777;
  }
  std::string Exec() const { return "Exec=\"" + Root + "my programs/lintavo\""; }
};

TEST_F(ShortcutsTest, TheMenuEntryIsMadeFoundAndRemoved) {
  const std::string Entry = Root + "data/applications/Lintavo.desktop";
  // The menu entry lies under XDG_DATA_HOME in its applications folder.
  EXPECT_EQ(ShortcutFileName(skStartMenu), Entry);
  EXPECT_FALSE(ShortcutFile(skStartMenu, saExists));
  ASSERT_TRUE(ShortcutFile(skStartMenu, saCreate));
  EXPECT_TRUE(ShortcutFile(skStartMenu, saExists));
  const std::string Text = Read(Entry);
  // rfind at position 0 tests a prefix, so the group header must be the very first bytes.
  EXPECT_EQ(Text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);  // no byte-order mark
  EXPECT_NE(Text.find("\n" + Exec() + "\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\nName=Lintavo\n"), std::string::npos);
  EXPECT_NE(Text.find("\nPath=" + Root + "my programs/\n"), std::string::npos);
  EXPECT_NE(Text.find("\nIcon=" + Root + "my programs/Graphics/Lintavo.png\n"), std::string::npos);
  EXPECT_EQ(Mode(Entry), 0644u);
  EXPECT_TRUE(ShortcutFile(skStartMenu, saDelete));
  EXPECT_FALSE(ShortcutFile(skStartMenu, saExists));
  EXPECT_TRUE(ShortcutFile(skStartMenu, saDelete));  // nothing to delete is no failure
  EXPECT_TRUE(MessageHistory.empty());
}

TEST_F(ShortcutsTest, TheDesktopIsWhereTheUserDirectoriesSay) {
  // Without a user-dirs.dirs file the desktop is HOME/Desktop.
  EXPECT_EQ(ShortcutFileName(skDesktop), Root + "home/Desktop/Lintavo.desktop");
  std::filesystem::create_directories(Root + "config");
  // $HOME in the value is replaced by the HOME given to ComputePaths.
  Put(Root + "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(ShortcutFileName(skDesktop), Root + "home/Schreibtisch/Lintavo.desktop");
  ASSERT_TRUE(ShortcutFile(skDesktop, saCreate));
  EXPECT_EQ(Mode(Root + "home/Schreibtisch/Lintavo.desktop"), 0755u);  // a trusted launcher
  EXPECT_TRUE(ShortcutFile(skDesktop, saExists));
  EXPECT_TRUE(ShortcutFile(skDesktop, saDelete));
  EXPECT_FALSE(ShortcutFile(skDesktop, saExists));
}

TEST_F(ShortcutsTest, QuickLaunchIsAlwaysAbsent) {
  // No file name means creating and finding fail, while deleting succeeds because nothing is
  // there.
  EXPECT_EQ(ShortcutFileName(skQuickLaunch), "");
  EXPECT_FALSE(ShortcutFile(skQuickLaunch, saCreate));
  EXPECT_FALSE(ShortcutFile(skQuickLaunch, saExists));
  EXPECT_TRUE(ShortcutFile(skQuickLaunch, saDelete));
}

TEST_F(ShortcutsTest, TheAutostartEntryStartsTheProgramMinimized) {
  // The autostart entry lies under XDG_CONFIG_HOME in its autostart folder.
  EXPECT_EQ(RunAtStartupFileName(), Root + "config/autostart/Lintavo.desktop");
  EXPECT_FALSE(RunAtStartupRegistered());
  ASSERT_TRUE(RegisterRunAtStartup());
  EXPECT_TRUE(RunAtStartupRegistered());
  EXPECT_NE(Read(RunAtStartupFileName()).find("\n" + Exec() + " -Minimized\n"), std::string::npos);
  EXPECT_TRUE(UnregisterRunAtStartup());
  EXPECT_FALSE(RunAtStartupRegistered());
  // A second removal still succeeds, as deleting a missing entry does for shortcuts.
  EXPECT_TRUE(UnregisterRunAtStartup());
}

TEST(DesktopExecArgumentTest, ReservedCharactersAreEscapedTwice) {
  EXPECT_EQ(DesktopExecArgument("/opt/lintavo/lintavo"), "\"/opt/lintavo/lintavo\"");
  EXPECT_EQ(DesktopExecArgument("/my programs/lintavo"), "\"/my programs/lintavo\"");
  // Quoting escapes " ` $ \ with a backslash and doubles %; the string value escapes each backslash.
  EXPECT_EQ(DesktopExecArgument("/a\"b`c$d\\e%f"), "\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f\"");
  // A newline is not quoted but written as the two characters backslash and n by the string
  // value's escaping.
  EXPECT_EQ(DesktopExecArgument("/a\nb"), "\"/a\\nb\"");
}
}  // namespace
