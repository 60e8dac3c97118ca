#pragma once
// The probe viewer's time axis: x proportional to the time since the first record, with a ruler
// in seconds, and each line drawn as a waveform. Free of widgets, like the column layout, so the
// drawing, the mouse and the tests share one set of rules.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The viewer's mode, kept with its options: columns of equal width per record (the default), or
// a time axis.
extern bool ProbeTimeAxis;

// Counter ticks of a record after record 0 (exact for any two counter values), and of the whole
// recording (its last record); 0 without records.
long double RecordTicks(int32_t Record);
long double RecordingTicks();
// The first record not earlier than Ticks (ProbeRecordCount when none is); the records are in
// time order, and a damaged file that is not gives some record all the same.
int32_t FirstRecordFrom(long double Ticks);
// The cursor place (in records, as the column mode keeps them) of a time within the recording.
double PlaceOfTicks(long double Ticks);

// A ruler mark: its x and its text ("1.5 ms").
struct TRulerTick {
  double X;
  std::string Label;
};

// The diagram of the recording in a view W pixels wide: Scale pixels per counter tick, the time
// Left (ticks after record 0) at x = LeftMargin. The bands, levels and label rows are those of
// the column layout.
struct TProbeTimeAxis {
  int W = 0;
  long double Span = 0;  // ticks from the first record to the last
  double Scale = 1;
  long double Left = 0;

  static constexpr int LeftMargin = 32, RightMargin = 64;
  // The finest zoom shows one counter tick this many pixels wide: the counter's resolution.
  static constexpr double FinestScale = 16;

  int PlotWidth() const;
  double XOfTicks(long double Ticks) const { return LeftMargin + double((Ticks - Left) * Scale); }
  long double TicksAtX(double X) const { return Left + (long double)(X - LeftMargin) / Scale; }
  // The whole recording in the plot; never finer than the finest zoom.
  double FitScale() const;
  // Brings the scale within the whole recording and the finest zoom, and Left within the
  // recording (no blank beyond either end where the recording fills the view).
  void Clamp();
  void Fit();
  // From and To (either order) fill the plot; a span of less than a tick zooms to the finest.
  void ShowSpan(long double From, long double To);
  // Zooms by Factor keeping the time under X in place.
  void ZoomAbout(double X, double Factor);
  // Scrolls so that Ticks lies in the middle of the plot (as near as the ends allow).
  void CentreOn(long double Ticks);
  // The cursor place under X, on the nearest record when it is within SnapPixels; within the
  // records. Needs records.
  double CursorPlace(int X, int SnapPixels) const;
  // The content and its offset in pixels, for the view's scroll bar.
  // Pixels where they fit the view's 32-bit offsets, else steps of several pixels (the viewer
  // keeps Left itself, so only the scroll bar moves by steps).
  int64_t ContentPixels() const;
  int64_t OffsetPixels() const;
  void SetOffsetPixels(int64_t Pixels);
  int ScrollStep() const;
  int ContentSteps() const { return int(ContentPixels() / ScrollStep()); }

  // Marks every 1, 2 or 5 times a power of ten seconds, as close as labels allow: no closer
  // than MinSpacing pixels and than the widest label (TextWidth of it) plus a gap. The labels
  // share one unit (s, ms, µs, ns, ps) chosen by the times in view. Marks left of the first
  // record and right of the view are left out.
  std::vector<TRulerTick> Ruler(int64_t Frequency, int MinSpacing, const std::function<int(const std::string&)>& TextWidth,
                                const std::string& DecimalSeparator) const;

  // What each pixel column 0 .. W-1 holds of the four lines: bit L when line L is high at some
  // time within the column, bit L + 4 when it is low. A column with both bits of a line holds a
  // change of it (an edge, or a band where many are); 0 outside the recording. The cost does not
  // grow with the number of records.
  std::vector<uint8_t> Columns() const;
};

// Levels of a range of records: bit L for a high level of line L, bit L + 4 for a low one. Kept
// in blocks, so a range of millions of records costs a few hundred look-ups; brought up to date
// with the store on every call.
uint8_t LevelsOfRecords(int32_t From, int32_t To);
