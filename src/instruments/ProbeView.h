#pragma once
// What the probe viewer draws where: the geometry of the timing diagram (four bands, one column
// of equal width per record, time labels below) and the two measuring cursors. Free of widgets,
// so the drawing and the mouse share one set of rules.

#include <cstdint>
#include <string>

// The column width in pixels, kept with the viewer's options.
inline constexpr int32_t DefaultProbeZoom = 20, MinProbeZoom = 1, MaxProbeZoom = 100;
extern int32_t ProbeZoom;
// The stored name of the recording file last saved or opened.
extern std::string ProbeFileName;
std::string DefaultProbeFileName();  // "Log.dat" in the user's folder
// A stored zoom of 0 or less would make the columns divide by zero or run backwards: it gives the
// default. A stored zoom above the menu's range is used, up to where pixel sums stay in 32 bits.
inline constexpr int32_t MaxStoredProbeZoom = 1 << 20;
int32_t UsableProbeZoom(int32_t Zoom);

extern const char* const LineNames[4];  // DCD, RI, DSR, CTS: the order of TStat::Inp

// The diagram of N records in a view W x H pixels, scrolled to content x O, Z pixels a column.
struct TProbeLayout {
  int W = 0, H = 0, Z = DefaultProbeZoom;
  int64_t O = 0;
  int32_t N = 0;

  static constexpr int LeftMargin = 32, RightMargin = 64, LabelRows = 4, LabelRowHeight = 16;

  int BandHeight() const { return (H - 80) / 4; }
  // High levels near the top of the line's band, low ones near its bottom.
  int RowOfLevel(int Level, int Line) const;
  // Below MinLabelColumn pixels a column, the time labels of four rows would overlap: only every
  // LabelEvery()-th record (1, 2 or 5 times a power of ten) gets one, the rows taking turns.
  static constexpr int MinLabelColumn = 15;
  int LabelEvery() const;
  int LabelRow(int64_t Record) const { return H - 80 + int(Record / LabelEvery() % LabelRows) * LabelRowHeight; }
  // The first record whose label may reach into the view.
  int64_t FirstLabelRecord() const;
  // The left edge of a record's column; the column is Z pixels wide.
  int64_t ColumnX(int64_t Record) const { return LeftMargin + Record * Z - O; }
  // The first column boundary at or right of the view's left edge minus a column.
  int GridStart() const { return int((LeftMargin - O) % Z); }
  // Labels start three columns left of the grid, so that long ones reach into the view.
  int LabelStart() const { return GridStart() - 3 * Z; }
  int64_t FirstDrawnRecord() const { return (int64_t(O) + LabelStart() - LeftMargin) / Z; }
  // The view scrolls in steps of ScrollStep pixels through ContentSteps steps: pixels where the
  // content's width (N columns and the margins) fits the view's 32-bit offsets, else whole
  // columns (or a few), so that every record can be reached at every zoom.
  static int64_t ContentPixels(int32_t N, int Z) { return int64_t(N) * Z + LeftMargin + RightMargin; }
  static int ScrollStep(int32_t N, int Z);
  // The content's right edge in steps: the step that holds its pixel ContentPixels.
  static int ContentSteps(int32_t N, int Z) { return int(ContentPixels(N, Z) / ScrollStep(N, Z)); }

  // Cursor places are in records: place i is the left edge of record i's column, where its time
  // label starts; places between two records lie between their times.
  double PlaceAtX(int X) const { return double(int64_t(X) + O - LeftMargin) / Z; }
  double XOfPlace(double Place) const { return LeftMargin + Place * Z - O; }
  // The place under X, on the nearest record's edge when that is within SnapPixels; within the
  // records. Needs N > 0.
  double CursorPlace(int X, int SnapPixels) const;
};

// Counter ticks after record 0 at a place: the time of a record, or between two records in
// proportion. Exact for any two counter values, however far apart.
long double TicksAtPlace(double Place);
// Seconds to the counter's resolution: as many decimals as one tick needs, trailing zeros dropped
// ("4999.975" at 1 GHz, where six digits gave "4999.98" for every cursor within 5 ms).
std::string FormatCounterSeconds(long double Seconds, const std::string& DecimalSeparator);
// Fixed notation with at most Decimals places, trailing zeros and a bare separator dropped.
std::string FormatFixed(long double Value, int Decimals, const std::string& DecimalSeparator);
// A positive value with at least six significant digits, more when Ticks counter ticks hold more.
std::string FormatMeasured(long double Value, long double Ticks, const std::string& DecimalSeparator);

// The two cursors of the viewer and what they measure.
struct TProbeCursors {
  bool HasA = false, HasB = false;
  double A = 0, B = 0;  // places
  void Clear() { HasA = HasB = false; }
  bool Both() const { return HasA && HasB; }
  // Seconds from A to B (negative when B lies left of A); both cursors set.
  long double DeltaSeconds() const;
  // "A 0.0015 s", "Δt 0.001 s, 1/Δt 1000 Hz"; empty without cursors.
  std::string Readout(const std::string& DecimalSeparator) const;
};
