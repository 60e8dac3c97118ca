// The common settings in the options file: the global options with their reading rules, the
// settings of older versions carried over once, the run statistics and the last update check.

#include "settings/CommonSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "services/FileFixture.h"
#include "services/File.h"
#include "settings/GlobalOptions.h"
#include "services/MessageSounds.h"
#include "settings/MenuPictureNames.h"
#include "services/ProjectInfo.h"
#include "settings/RunStatistics.h"
#include "options/DIniFile.h"
#include "clock/Clock.h"

namespace {

// The global options, statistics, LastUpdate and I/O counters are all shared globals, so they are
// reset around every test.
class CommonSettingsTest : public FileFixture {
protected:
  CommonSettingsTest() {
    ResetGlobalOptions();
    RunStatistics = {};
    LastUpdate = 0;
    ReadCount = WriteCount = 0;
    ReadBytes = WriteBytes = 0;
  }
  ~CommonSettingsTest() override {
    ResetGlobalOptions();
    RunStatistics = {};
  }
  std::string Name() const { return Root + "home/Lintavo.ini"; }
  // The content is written behind a UTF-8 byte-order mark. The opened file is owned by the
  // fixture, so the returned reference stays valid for the whole test.
  TDIniFile& Given(const std::string& Content) {
    Put(Name(), "\xEF\xBB\xBF" + Content);
    Ini = std::make_unique<TDIniFile>(Name());
    return *Ini;
  }
  std::unique_ptr<TDIniFile> Ini;
};

TEST_F(CommonSettingsTest, ChecksKeepBitZeroAndNumbersStayWithinTheirLimits) {
  // 2 has bit zero clear and becomes 0, while -1 and 3 become 1. A period of 400 is capped at 365,
  // and the colour keeps INT32_MIN.
  TDIniFile& File = Given(
      "[Global Options]\r\nStartMenuIcon=2\r\nDesktopIcon=-1\r\nRunAfterStartUp=3\r\n"
      "CheckForUpdateDaysPeriod=400\r\nWindowBackgroundColor=-2147483648\r\n");
  RWCommonSettings(File, false);
  EXPECT_EQ(GlobalOptions[goStartMenuIcon].Num, 0);
  EXPECT_EQ(GlobalOptions[goDesktopIcon].Num, 1);  // a present shortcut is stored as -1
  EXPECT_EQ(GlobalOptions[goRunAfterStartUp].Num, 1);
  EXPECT_EQ(GlobalOptions[goCheckForUpdateDaysPeriod].Num, 365);
  EXPECT_EQ(GlobalOptions[goWindowBackgroundColor].Num, INT32_MIN);  // a colour takes any value
  // Missing keys give the table's defaults.
  EXPECT_EQ(GlobalOptions[goQuickLaunchIcon].Num, 1);
  EXPECT_EQ(GlobalOptions[goAutomaticallyCheckForUpdate].Num, 1);
  // The value is clamped to the option's lower limit of 0.
  EXPECT_EQ(GlobalOptionValue(goCheckForUpdateDaysPeriod, -5), 0);
}

TEST_F(CommonSettingsTest, OptionsAreSavedUnderTheirNamesInTableOrder) {
  TDIniFile& File = Given("");
  // 0x00336699 is stored in decimal as 3368601.
  GlobalOptions[goWindowBackgroundColor].Num = 0x00336699;
  RWCommonSettings(File, true);
  std::vector<std::string> Items;
  File.ReadSection("Global Options", Items);
  EXPECT_EQ(Items, (std::vector<std::string>{
                       "StartMenuIcon=1", "DesktopIcon=1", "QuickLaunchIcon=1", "RunAfterStartUp=0",
                       "ShowSplashScreenWhenApplicationStarts=1", "WindowBackgroundTexture=1",
                       "WindowBackgroundColor=3368601", "AutomaticallyCheckForUpdate=1", "CheckForUpdateDaysPeriod=14"}));
  // The caption is the key split before each capital.
  EXPECT_EQ(GlobalOptionCaption(goShowSplashScreenWhenApplicationStarts), "Show Splash Screen When Application Starts");
}

TEST_F(CommonSettingsTest, OlderSettingsCarryOverOnceAndAreGoneAfterTheNextSave) {
  // Only the older [Options] keys are present, so their values are taken over.
  TDIniFile& File = Given("[Options]\r\nViewSplashScreen=0\r\nAutomaticallyCheckForUpdate=0\r\n");
  RWCommonSettings(File, false);
  EXPECT_EQ(GlobalOptions[goShowSplashScreenWhenApplicationStarts].Num, 0);
  EXPECT_EQ(GlobalOptions[goAutomaticallyCheckForUpdate].Num, 0);
  // The save writes the values under their new names and removes the older keys.
  RWCommonSettings(File, true);
  EXPECT_FALSE(File.ValueExists("Options", "ViewSplashScreen"));
  EXPECT_FALSE(File.ValueExists("Options", "AutomaticallyCheckForUpdate"));
  // The default of 7 tells a missing key apart from a stored 0.
  EXPECT_EQ(File.ReadNum("Global Options", "ShowSplashScreenWhenApplicationStarts", int32_t(7)), 0);
}

TEST_F(CommonSettingsTest, AStoredOptionWinsOverTheOlderKey) {
  // With both keys present, the one in [Global Options] is used.
  TDIniFile& File = Given("[Options]\r\nViewSplashScreen=0\r\n[Global Options]\r\nShowSplashScreenWhenApplicationStarts=1\r\n");
  RWCommonSettings(File, false);
  EXPECT_EQ(GlobalOptions[goShowSplashScreenWhenApplicationStarts].Num, 1);
}

TEST_F(CommonSettingsTest, LastUpdateIsReadAndWrittenAsADateTime) {
  TDIniFile& File = Given("");
  RWCommonSettings(File, false);
  // With no stored value, LastUpdate reads as 0.
  EXPECT_EQ(LastUpdate, 0);
  LastUpdate = 46000.5;
  RWCommonSettings(File, true);
  LastUpdate = 0;
  RWCommonSettings(File, false);
  // The fraction, half a day, survives writing and reading.
  EXPECT_NEAR(LastUpdate, 46000.5, 1e-6);
}

TEST_F(CommonSettingsTest, TheMessageSoundsSwitchIsStored) {
  TDIniFile& File = Given("");
  RWCommonSettings(File, false);
  EXPECT_TRUE(MessageSoundsOn);  // on until switched off
  MessageSoundsOn = false;
  RWCommonSettings(File, true);
  // Switched off is stored as 0 under [Sounds].
  EXPECT_EQ(File.ReadNum("Sounds", "MessageSounds", int32_t(7)), 0);
  MessageSoundsOn = true;
  RWCommonSettings(File, false);
  EXPECT_FALSE(MessageSoundsOn);
  // The switch is global and the fixture does not reset it, so it is turned back on here.
  MessageSoundsOn = true;
}

TEST_F(CommonSettingsTest, StatisticsCountStartsAndAddTheRunningTimeOnce) {
  TVirtualClock Clock;
  // The tick starts 4096 ms before its 32-bit wrap, so the 10000 ms advance crosses it and still
  // counts in full.
  Clock.NowNs = int64_t(0xFFFFF000u) * 1000000;  // the 32-bit tick wraps during this run
  StartTick = TickCount();
  TDIniFile& File = Given(
      "[Statistics]\r\nVersion=0.1\r\nRunCount=4294967290\r\nRunTime=5000000000\r\nReadCount=7\r\n"
      "ReadBytes=6000000000\r\nWriteCount=3\r\nWriteBytes=100\r\n");
  RWCommonSettings(File, false);
  // Reading adds this start to the stored 4294967290, and the byte counts above 32 bits are kept
  // whole.
  EXPECT_EQ(RunStatistics.RunCount, 4294967291u);  // counted right after reading
  EXPECT_EQ(ReadCount, 7u);                         // the live counters go on from the stored ones
  EXPECT_EQ(ReadBytes, 6000000000);
  EXPECT_EQ(WriteCount, 3u);
  Clock.Advance(int64_t(10000) * 1000000);
  RWCommonSettings(File, true);
  RWCommonSettings(File, true);  // a periodic save and the one at exit count the time once
  const char* S = "Statistics";
  EXPECT_EQ(File.ReadString(S, "Version", ""), ProjectInfo(piProductVersion));
  EXPECT_EQ(File.ReadNum(S, "RunCount", int64_t(0)), 4294967291);
  // 5000000000 + 10000 ms, within the tick's rounding.
  EXPECT_NEAR(double(File.ReadNum(S, "RunTime", int64_t(0))), 5000010000.0, 2);
  EXPECT_EQ(File.ReadNum(S, "ReadBytes", int64_t(0)), 6000000000);
  EXPECT_EQ(File.ReadNum(S, "WriteBytes", int64_t(0)), 100);
  std::vector<std::string> Items;
  File.ReadSection(S, Items);
  ASSERT_EQ(Items.size(), 7u);
  const char* Keys[] = {"Version=", "RunCount=", "RunTime=", "ReadCount=", "ReadBytes=", "WriteCount=", "WriteBytes="};
  // rfind(Key, 0) == 0 checks that each item starts with its key, so the order is checked as well
  // as the names.
  for (size_t i = 0; i < Items.size(); ++i) EXPECT_EQ(Items[i].rfind(Keys[i], 0), 0u) << Items[i];
}

// The file changed by another program is reloaded: it holds the figures this run saved itself.
TEST_F(CommonSettingsTest, AReloadCountsNeitherTheStartNorTheRunningTimeAgain) {
  TVirtualClock Clock;
  StartTick = TickCount();
  TDIniFile& File = Given("[Statistics]\r\nRunCount=4\r\nRunTime=1000\r\n");
  // RWAll now calls RWCommonSettings for both the save and the reload.
  File.RegisterRW({&File, [&](bool Save) { RWCommonSettings(File, Save); }});
  Clock.Advance(int64_t(60100) * 1000000);
  File.RWAll(true);  // the periodic save
  File.RWAll(false);  // the reload
  Clock.Advance(int64_t(1000) * 1000000);
  File.RWAll(true);
  EXPECT_EQ(File.ReadNum("Statistics", "RunCount", int64_t(0)), 5);
  // The run is counted once (4 + 1), and the time is 1000 plus 60100 and 1000 ms, with nothing
  // added twice around the reload.
  EXPECT_NEAR(double(File.ReadNum("Statistics", "RunTime", int64_t(0))), 1000 + 61100, 2);
  // Drops the callback into File before the fixture destroys the file.
  File.RWList.clear();
}

TEST(MenuPictureNamesTest, TrailingNumberGoesThenTheNameShortensAtEachCapital) {
  using V = std::vector<std::string>;
  EXPECT_EQ(MenuPictureNames("ViewLogFile1"), (V{"ViewLogFile", "ViewLog", "View"}));
  // A trailing number goes together with the underscore before it; a name made only of digits
  // leaves nothing.
  EXPECT_EQ(MenuPictureNames("Sound_12"), (V{"Sound"}));
  EXPECT_EQ(MenuPictureNames("About"), (V{"About"}));
  // The cut comes before each capital, so an underscore before one stays.
  EXPECT_EQ(MenuPictureNames("Fatal_Error"), (V{"Fatal_Error", "Fatal_"}));
  EXPECT_EQ(MenuPictureNames("21"), V{});
}
}  // namespace
