// The option "RealTimeScheduling": in section "Options" of the options file, and as a row of the
// "Global Options" dialog.

#include "app/RealTimeOption.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <filesystem>

#include "frame/GlobalOptionsDialog.h"
#include "port/RealTime.h"

namespace {
// Each test gets a fresh options file in its own temporary folder. The global RealTimeScheduling
// is cleared before and after each test, so no value carries over between tests.
struct RealTimeOptionTest : ::testing::Test {
  RealTimeOptionTest() {
    char Pattern[] = "/tmp/lintavo-options-XXXXXX";
    // mkdtemp replaces the X's of Pattern in place, which is why Pattern is a writable array.
    Folder = mkdtemp(Pattern);
    Ini = std::make_unique<TDIniFile>(Folder + "/Lintavo.ini");
    RealTimeScheduling = false;
  }
  ~RealTimeOptionTest() override {
    // The options file object is released before its folder is removed.
    Ini.reset();
    std::filesystem::remove_all(Folder);
    RealTimeScheduling = false;
  }
  // True while GlobalOptionsRows includes a row named "RealTimeScheduling".
  bool Offered() {
    for (const TOptionRow& Row : GlobalOptionsRows())
      if (Row.Name == "RealTimeScheduling") return true;
    return false;
  }
  std::string Folder;
  std::unique_ptr<TDIniFile> Ini;
};

TEST_F(RealTimeOptionTest, OffByDefaultAndStoredSoThatTheFileShowsIt) {
  {
    const TRealTimeOption Option(*Ini);
    EXPECT_FALSE(RealTimeScheduling) << "nothing stored";
  }
  // Once the option object is gone, the file holds an explicit "0" even though nothing was stored
  // before.
  EXPECT_EQ(Ini->ReadString("Options", "RealTimeScheduling", ""), "0");
}

TEST_F(RealTimeOptionTest, SwitchedInTheFileAndInGlobalOptions) {
  Ini->AddText("[Options]\nRealTimeScheduling=1\n");
  {
    const TRealTimeOption Option(*Ini);
    EXPECT_TRUE(RealTimeScheduling);
    ASSERT_TRUE(Offered());
    TfGlobalOptions Dialog;
    auto* Check = Dialog.findChild<QCheckBox*>("RealTimeScheduling");
    ASSERT_NE(Check, nullptr);
    EXPECT_TRUE(Check->isChecked());
    // Clicking the checked box clears the global at once, without the dialog being accepted.
    Check->click();
    EXPECT_FALSE(RealTimeScheduling);
  }
  EXPECT_FALSE(Offered()) << "the row goes with the option";
  EXPECT_EQ(Ini->ReadString("Options", "RealTimeScheduling", ""), "0");
}
}  // namespace
