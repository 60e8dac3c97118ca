/*
 * Implements the probe viewer's geometry and readouts. TProbeLayout turns records into pixel
 * columns, spaces the time labels and sizes scroll steps so that long recordings fit 32-bit
 * offsets. TicksAtPlace reads ProbeRecords to turn a cursor place into counter ticks after record
 * 0. The formatters print through std::to_chars and put in the given decimal separator, and
 * TProbeCursors combines them into the seconds and hertz readout.
 */
#include "instruments/ProbeView.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "services/Files.h"
#include "instruments/Probe.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"

int32_t ProbeZoom = DefaultProbeZoom;
std::string ProbeFileName;

const char* const LineNames[4] = {"DCD", "RI", "DSR", "CTS"};

std::string DefaultProbeFileName() { return ShortDir(UserAppDir + "Log.dat"); }

// Example: a stored 0 gives 20, and a stored 5000000 gives 1 << 20.
int32_t UsableProbeZoom(int32_t Zoom) {
  if (Zoom <= 0) return DefaultProbeZoom;
  return std::min(Zoom, MaxStoredProbeZoom);
}

int TProbeLayout::RowOfLevel(int Level, int Line) const {
  const int B = BandHeight();
  return Level != 0 ? B * Line + 2 : B * Line + B - 3;
}

int TProbeLayout::LabelEvery() const {
  // Tries 1, 2, 5, 10, 20, 50 … in turn and keeps the first whose columns reach MinLabelColumn: at
  // Z = 4 it stops at 5 (20 pixels), at Z = 1 at 20, and at Z = 20 it stays 1.
  int64_t Every = 1;
  for (int64_t Decade = 1; Every * Z < MinLabelColumn; Decade *= 10)
    for (int Factor : {1, 2, 5})
      if (Every * Z < MinLabelColumn) Every = Decade * Factor;
  return int(Every);
}

int64_t TProbeLayout::FirstLabelRecord() const {
  const int Every = LabelEvery();
  if (Every == 1) return FirstDrawnRecord();
  // A label is at most four rows' columns wide: it may begin that far left of the view.
  const int64_t From = FirstDrawnRecord() - int64_t(LabelRows) * Every;
  // Rounds down to a multiple of Every even when From is negative, so labels stay on the same
  // records while scrolling: From = -7 with Every = 5 gives -10.
  return (From >= 0 ? From / Every : -((-From + Every - 1) / Every)) * Every;
}

namespace {
// The most steps the view's offsets and their sums hold.
constexpr int64_t MaxContentSteps = INT_MAX / 2;
}  // namespace

int TProbeLayout::ScrollStep(int32_t N, int Z) {
  const int64_t Pixels = ContentPixels(N, Z);
  if (Pixels <= MaxContentSteps) return 1;
  // Otherwise a step is enough whole columns to fit the content into MaxContentSteps steps: N =
  // 100000000 at Z = 20 needs 2000000096 pixels, which gives one 20-pixel column a step.
  const int64_t Columns = (Pixels + int64_t(Z) * MaxContentSteps - 1) / (int64_t(Z) * MaxContentSteps);
  return int(Columns * Z);
}

double TProbeLayout::CursorPlace(int X, int SnapPixels) const {
  const double Place = std::clamp(PlaceAtX(X), 0.0, double(N - 1));
  const double Nearest = std::round(Place);
  // At Z = 20, place 3.1 lies 2 pixels from record 3, so it snaps to 3.0 when SnapPixels is 2 or
  // more.
  return std::abs(Nearest - Place) * Z <= SnapPixels ? Nearest : Place;
}

long double TicksAtPlace(double Place) {
  if (ProbeRecordCount <= 0) return 0;
  Place = std::clamp(Place, 0.0, double(ProbeRecordCount - 1));
  // Two 64-bit counter values lie up to 2^64 apart: their difference is taken in 128 bits.
  const auto Since0 = [](size_t Record) {
    return (long double)(__int128(ProbeRecords[Record].Tim) - __int128(ProbeRecords[0].Tim));
  };
  const auto Left = size_t(std::floor(Place));
  const long double Start = Since0(Left);
  // The last record has no right neighbour to interpolate towards.
  if (Left + 1 >= size_t(ProbeRecordCount)) return Start;
  // Linear between two records: place 2.5, between records at 100 and 300 ticks, gives 200.
  return Start + (long double)(Place - double(Left)) * (Since0(Left + 1) - Start);
}

// to_chars, as it writes a point in every locale (the C library's follows the desktop's).
std::string FormatFixed(long double Value, int Decimals, const std::string& DecimalSeparator) {
  char Buffer[128];
  const auto Written = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed,
                                     std::clamp(Decimals, 0, 40));
  if (Written.ec != std::errc()) return "?";
  std::string Text(Buffer, Written.ptr);
  // Zeros are trimmed only after a point, so "100" keeps its zeros, "1.500" becomes "1.5" and
  // "2.000" becomes "2".
  if (const size_t Point = Text.find('.'); Point != std::string::npos) {
    Text.erase(Text.find_last_not_of('0') + 1);
    if (Text.back() == '.') Text.pop_back();
    else Text.replace(Point, 1, DecimalSeparator);
  }
  return Text == "-0" ? "0" : Text;
}

std::string FormatMeasured(long double Value, long double Ticks, const std::string& DecimalSeparator) {
  const int Digits = std::max(6, Ticks >= 1 ? 1 + int(std::floor(std::log10(Ticks))) : 1);
  // Decimals are Digits - 1 - the value's decimal exponent: 1000 Hz over 10000000 ticks has 8
  // digits, which gives 4 decimals, trimmed to "1000".
  return FormatFixed(Value, Digits - 1 - int(std::floor(std::log10(Value))), DecimalSeparator);
}

std::string FormatCounterSeconds(long double Seconds, const std::string& DecimalSeparator) {
  int Decimals = 0;  // one tick is 1 / PerformanceFrequency seconds
  // Decimals is the power of ten that first reaches the frequency: 7 at 10 MHz and 9 at 1 GHz.
  for (long double Resolution = 1; Resolution < (long double)PerformanceFrequency; Resolution *= 10) ++Decimals;
  return FormatFixed(Seconds, Decimals, DecimalSeparator);
}

long double TProbeCursors::DeltaSeconds() const {
  return FractionalTicksToSeconds(TicksAtPlace(B) - TicksAtPlace(A));
}

std::string TProbeCursors::Readout(const std::string& DecimalSeparator) const {
  const auto Seconds = [&](double Place) {
    return FormatCounterSeconds(FractionalTicksToSeconds(TicksAtPlace(Place)), DecimalSeparator) + " s";
  };
  std::string Text;
  if (HasA) Text += "A " + Seconds(A);
  if (HasB) Text += std::string(Text.empty() ? "" : ", ") + "B " + Seconds(B);
  if (!Both()) return Text;
  const long double Delta = DeltaSeconds();
  Text += ", \u0394t " + FormatCounterSeconds(Delta, DecimalSeparator) + " s";
  // Coinciding cursors have no frequency, and this also keeps 1 / Delta from dividing by zero.
  if (Delta == 0) return Text;
  // As many significant digits as the ticks between the cursors have, at least six.
  const long double Ticks = std::fabs(TicksAtPlace(B) - TicksAtPlace(A));
  Text += ", 1/\u0394t " + FormatMeasured(1 / std::fabs(Delta), Ticks, DecimalSeparator) + " Hz";
  return Text;
}
