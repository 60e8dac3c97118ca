// Fuzz target: any text, read with and without a message list, with three separator settings.
// No input may crash, hang, read out of bounds or grow the message list past its cap.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numeric/DParser.h"
#include "numeric/Functions.h"
#include "numeric/OutputFormat.h"

namespace {
// The first byte picks the separators: plain, a space-grouping locale, a decimal-comma locale.
void PinSeparators(uint8_t Choice) {
  RegionalSettings = TRegionalSettings();
  switch (Choice % 3) {
    case 1: RegionalSettings.ThousandSeparator = "\u00A0"; break;
    case 2:
      RegionalSettings.DecimalSeparator = ",";
      RegionalSettings.ThousandSeparator = ".";
      break;
    default: break;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Started = (RegisterStandardFunctions(), true);
  if (Size == 0 || !Started) return 0;
  PinSeparators(Data[0]);
  const std::string_view Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
  const bool Locale = Data[0] & 4;

  TParserMessages Messages;
  const long double Value = NumberFromText(Text, Locale, &Messages, -1e300L, 0, 1e300L);
  if (Messages.Count() > 101 || !(Value >= -1e300L && Value <= 1e300L)) std::abort();
  for (size_t i = 0; i < Messages.Count(); ++i) (void)TParserMessages::Render(Messages[i]);

  try {
    (void)IntegerFromText(Text, Locale, -1000, 0, 1000, 1, nullptr);
  } catch (const EConvertError&) {
  }
  (void)FormatReal(static_cast<uint8_t>(Data[0] % 3), Value);
  return 0;
}
