#pragma once
// Sets the process locale (what the C library's number conversions follow, as the program's
// toolkit sets it from LANG at start) to one of the locales the build compiles for the tests
// (en_US, de_DE, fr_FR, pt_PT, each ".UTF-8"), and puts the previous one back afterwards.

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <string>

class TProcessLocale {
public:
  explicit TProcessLocale(const std::string& Name) : FSaved(setlocale(LC_ALL, nullptr)) {
    const char* Previous = std::getenv("LOCPATH");
    const std::string SavedPath = Previous ? Previous : "";
    setenv("LOCPATH", LINTAVO_TEST_LOCALE_DIR, 1);
    FSet = setlocale(LC_ALL, Name.c_str()) != nullptr;
    if (Previous)
      setenv("LOCPATH", SavedPath.c_str(), 1);
    else
      unsetenv("LOCPATH");
    EXPECT_TRUE(FSet) << "the test locale " << Name << " is missing";
  }
  ~TProcessLocale() { setlocale(LC_ALL, FSaved.c_str()); }
  TProcessLocale(const TProcessLocale&) = delete;
  TProcessLocale& operator=(const TProcessLocale&) = delete;

private:
  std::string FSaved;
  bool FSet = false;
};
