// The option "RealTimeScheduling" in section "Options" of the options file.

#include "app/RealTimeOption.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "port/RealTime.h"

namespace {
struct RealTimeOptionTest : ::testing::Test {
  RealTimeOptionTest() {
    char Pattern[] = "/tmp/lintavo-options-XXXXXX";
    Folder = mkdtemp(Pattern);
    Ini = std::make_unique<TDIniFile>(Folder + "/Lintavo.ini");
    MainIni = Ini.get();
    RealTimeScheduling = false;
  }
  ~RealTimeOptionTest() override {
    MainIni = nullptr;
    Ini.reset();
    std::filesystem::remove_all(Folder);
    RealTimeScheduling = false;
  }
  std::string Folder;
  std::unique_ptr<TDIniFile> Ini;
};

TEST_F(RealTimeOptionTest, OffByDefaultAndStoredSoThatTheFileShowsIt) {
  {
    const TRWRegistration Option(*Ini, RealTimeOptionHandler());
    EXPECT_FALSE(RealTimeScheduling) << "nothing stored";
  }
  EXPECT_EQ(Ini->ReadString("Options", "RealTimeScheduling", ""), "0");
}

TEST_F(RealTimeOptionTest, SwitchedOnInTheFile) {
  Ini->AddText("[Options]\nRealTimeScheduling=1\n");
  const TRWRegistration Option(*Ini, RealTimeOptionHandler());
  EXPECT_TRUE(RealTimeScheduling);
  RealTimeScheduling = false;  // as a window would switch it off
  RWRealTimeOption(*Ini, true);
  EXPECT_EQ(Ini->ReadString("Options", "RealTimeScheduling", ""), "0");
}
}  // namespace
