#include "instruments/ProbeView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "frame/Files.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"
#include "port/Clock.h"

int32_t ProbeZoom = DefaultProbeZoom;
std::string ProbeFileName;

const char* const LineNames[4] = {"DCD", "RI", "DSR", "CTS"};

std::string DefaultProbeFileName() { return ShortDir(UserAppDir + "Log.dat"); }

int32_t UsableProbeZoom(int32_t Zoom) {
  if (Zoom <= 0) return DefaultProbeZoom;
  return std::min(Zoom, MaxStoredProbeZoom);
}

int TProbeLayout::RowOfLevel(int Level, int Line) const {
  const int B = BandHeight();
  return Level != 0 ? B * Line + 2 : B * Line + B - 3;
}

int TProbeLayout::ContentWidth(int32_t N, int Z) {
  // The view's offsets are 32-bit: a longer recording is shown up to where they reach.
  return int(std::min<int64_t>(int64_t(N) * Z + LeftMargin + RightMargin, INT_MAX / 2));
}

double TProbeLayout::CursorPlace(int X, int SnapPixels) const {
  const double Place = std::clamp(PlaceAtX(X), 0.0, double(N - 1));
  const double Nearest = std::round(Place);
  return std::abs(Nearest - Place) * Z <= SnapPixels ? Nearest : Place;
}

double TicksAtPlace(double Place) {
  if (ProbeRecordCount <= 0) return 0;
  Place = std::clamp(Place, 0.0, double(ProbeRecordCount - 1));
  const auto Left = size_t(std::floor(Place));
  const double Start = double(ProbeRecords[Left].Tim - ProbeRecords[0].Tim);
  if (Left + 1 >= size_t(ProbeRecordCount)) return Start;
  const double End = double(ProbeRecords[Left + 1].Tim - ProbeRecords[0].Tim);
  return Start + (Place - double(Left)) * (End - Start);
}

double TProbeCursors::DeltaSeconds() const { return (TicksAtPlace(B) - TicksAtPlace(A)) / double(PerformanceFrequency); }

std::string TProbeCursors::Readout(const std::string& DecimalSeparator) const {
  const auto Seconds = [&](double Place) {
    return FormatGeneral6(TicksAtPlace(Place) / double(PerformanceFrequency), DecimalSeparator) + " s";
  };
  std::string Text;
  if (HasA) Text += "A " + Seconds(A);
  if (HasB) Text += std::string(Text.empty() ? "" : ", ") + "B " + Seconds(B);
  if (!Both()) return Text;
  const double Delta = DeltaSeconds();
  Text += ", \u0394t " + FormatGeneral6(Delta, DecimalSeparator) + " s";
  if (Delta != 0) Text += ", 1/\u0394t " + FormatGeneral6(1 / std::abs(Delta), DecimalSeparator) + " Hz";
  return Text;
}
