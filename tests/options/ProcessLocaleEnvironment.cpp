// The options tests run in the locale of their environment, as the program does once its
// toolkit has set it from LANG/LC_ALL: CTest runs them under C, de_DE and fr_FR.

#include <gtest/gtest.h>
#include <locale.h>

namespace {
struct TProcessLocaleEnvironment : ::testing::Environment {
  void SetUp() override { setlocale(LC_ALL, ""); }
};
const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TProcessLocaleEnvironment);
}  // namespace
