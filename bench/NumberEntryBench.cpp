// How fast number entry reads typical field texts, next to strtold on the same plain numbers.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "numeric/DParser.h"
#include "numeric/Functions.h"

int main() {
  RegisterStandardFunctions();
  struct TRow {
    const char* Text;
    const char* Plain;  // the same value as strtold reads it, or null
  };
  const std::vector<TRow> Rows = {
      {"13.5", "13.5"},       {"1e-6", "1e-6"},           {"10000", "10000"},        {"-11.5", "-11.5"},
      {"1000", "1000"},       {"$3F8+3", "0x3FB"},         {"128 + 32 +  8 + 2", "170"},
      {"sqrt(2)*1e3", nullptr}, {"Elo(0.75)", nullptr},   {"1:30", nullptr},          {"50%", nullptr},
  };
  volatile long double Sink = 0;
  std::printf("%-22s %14s %14s %8s\n", "text", "texts/s", "strtold/s", "ratio");
  for (const TRow& Row : Rows) {
    const std::string Text = Row.Text;
    const double Entry = RatePerSecond([&] { Sink = NumberFromText(Text, false, nullptr, -1e300L, 0, 1e300L); }, 0.5);
    if (Row.Plain) {
      const double Plain = RatePerSecond([&] { Sink = std::strtold(Row.Plain, nullptr); }, 0.5);
      std::printf("%-22s %14.0f %14.0f %8.3f\n", Row.Text, Entry, Plain, Entry / Plain);
    } else {
      std::printf("%-22s %14.0f %14s %8s\n", Row.Text, Entry, "-", "-");
    }
  }
  return 0;
}
