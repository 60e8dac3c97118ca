// The start-up of number entry, once for all numeric tests: the function catalogue is registered
// and the regional settings are the defaults of a plain "C" locale unless a test pins its own.

#include <gtest/gtest.h>

#include "numeric/Functions.h"
#include "numeric/OutputFormat.h"

namespace {
struct TNumericEnvironment : ::testing::Environment {
  void SetUp() override {
    RegisterStandardFunctions();
    RegionalSettings = TRegionalSettings();
  }
};
const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TNumericEnvironment);
}  // namespace
