#include "instruments/ProbeTimeAxis.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "instruments/Probe.h"
#include "instruments/ProbeView.h"

bool ProbeTimeAxis = false;

long double RecordTicks(int32_t Record) {
  // Two 64-bit counter values lie up to 2^64 apart: their difference is taken in 128 bits.
  return (long double)(__int128(ProbeRecords[size_t(Record)].Tim) - __int128(ProbeRecords[0].Tim));
}

long double RecordingTicks() { return ProbeRecordCount > 0 ? RecordTicks(ProbeRecordCount - 1) : 0; }

int32_t FirstRecordFrom(long double Ticks) {
  int32_t Low = 0, High = ProbeRecordCount;
  while (Low < High) {
    const int32_t Middle = Low + (High - Low) / 2;
    if (RecordTicks(Middle) < Ticks)
      Low = Middle + 1;
    else
      High = Middle;
  }
  return Low;
}

double PlaceOfTicks(long double Ticks) {
  const int32_t N = ProbeRecordCount;
  if (N <= 1 || Ticks <= 0) return 0;
  const int32_t Right = FirstRecordFrom(Ticks);
  if (Right >= N) return N - 1;
  if (Right == 0) return 0;
  const long double From = RecordTicks(Right - 1), To = RecordTicks(Right);
  if (To <= From) return Right;
  return double(Right - 1) + double((Ticks - From) / (To - From));
}

// ---- the level index

namespace {
constexpr int BlockBits = 6, IndexLevels = 4;  // blocks of 64, 4096, 262144 and 16777216 records

uint8_t LevelsOf(const TStat& Record) {
  uint8_t Mask = 0;
  for (int Line = 0; Line < 4; ++Line) Mask |= Record.Inp[Line] ? 1 << Line : 1 << (Line + 4);
  return Mask;
}

// A fingerprint of the first Count records: their address, and the counter values and levels of
// a few spread over them. A new capture or file gives another store, which this tells apart even
// at the same address.
uint64_t Fingerprint(int32_t Count) {
  constexpr int32_t Samples = 64;
  uint64_t Hash = uint64_t(reinterpret_cast<uintptr_t>(ProbeRecords.data()));
  for (int32_t k = 0; k <= Samples && Count > 0; ++k) {
    const TStat& Record = ProbeRecords[size_t(int64_t(Count - 1) * k / Samples)];
    uint32_t Levels;
    std::memcpy(&Levels, Record.Inp, sizeof Levels);
    Hash = (Hash ^ uint64_t(Record.Tim) ^ (uint64_t(Levels) << 17)) * 0x100000001B3ULL;
  }
  return Hash;
}

// Block summaries of the store, for the records it was built on; a capture that goes on only
// adds blocks.
struct TLevelIndex {
  int32_t Count = 0;
  uint64_t Print = 0;
  std::vector<uint8_t> Blocks[IndexLevels];

  bool Holds(int32_t Records) const { return Count > 0 && Count <= Records && Print == Fingerprint(Count); }
  void Update() {
    const int32_t N = ProbeRecordCount;
    const int32_t From = Holds(N) ? Count : 0;
    if (From == N && From > 0) return;
    int64_t Size = 1;
    for (int Level = 0; Level < IndexLevels; ++Level) {
      const int64_t Below = Size;
      Size <<= BlockBits;
      std::vector<uint8_t>& Block = Blocks[Level];
      Block.resize(size_t((int64_t(N) + Size - 1) / Size));
      for (int64_t b = From / Size; b < int64_t(Block.size()); ++b) {
        uint8_t Mask = 0;
        const int64_t End = std::min<int64_t>((b + 1) * Size, N);
        for (int64_t i = b * Size; i < End; i += Below)
          Mask |= Level == 0 ? LevelsOf(ProbeRecords[size_t(i)]) : Blocks[Level - 1][size_t(i / Below)];
        Block[size_t(b)] = Mask;
      }
    }
    Count = N;
    Print = Fingerprint(N);
  }
};

TLevelIndex& LevelIndex() {
  static TLevelIndex Index;
  Index.Update();
  return Index;
}

uint8_t IndexedLevels(const TLevelIndex& Index, int64_t From, int64_t To) {
  uint8_t Mask = 0;
  while (From < To && Mask != 0xFF) {
    int Level = -1;
    int64_t Size = 1;
    while (Level + 1 < IndexLevels && From % (Size << BlockBits) == 0 && From + (Size << BlockBits) <= To) {
      ++Level;
      Size <<= BlockBits;
    }
    Mask |= Level < 0 ? LevelsOf(ProbeRecords[size_t(From)]) : Index.Blocks[Level][size_t(From / Size)];
    From += Size;
  }
  return Mask;
}
}  // namespace

uint8_t LevelsOfRecords(int32_t From, int32_t To) {
  From = std::max(From, 0);
  To = std::min(To, ProbeRecordCount);
  if (From >= To) return 0;
  return IndexedLevels(LevelIndex(), From, To);
}

// ---- geometry

int TProbeTimeAxis::PlotWidth() const { return std::max(1, W - LeftMargin - RightMargin); }

double TProbeTimeAxis::FitScale() const {
  return std::min(FinestScale, double(PlotWidth() / std::max<long double>(Span, 1)));
}

void TProbeTimeAxis::Clamp() {
  if (!std::isfinite(Scale)) Scale = FinestScale;
  Scale = std::clamp(Scale, FitScale(), FinestScale);
  const long double MaxLeft = std::max<long double>(0, Span - PlotWidth() / (long double)Scale);
  if (!std::isfinite(double(Left))) Left = 0;
  Left = std::clamp<long double>(Left, 0, MaxLeft);
}

void TProbeTimeAxis::Fit() {
  Scale = FitScale();
  Left = 0;
  Clamp();
}

void TProbeTimeAxis::ShowSpan(long double From, long double To) {
  if (To < From) std::swap(From, To);
  Scale = To - From > 0 ? double(PlotWidth() / (To - From)) : FinestScale;
  Left = From;
  Clamp();
  if (Scale == FinestScale) CentreOn((From + To) / 2);  // a span narrower than the finest zoom shows
}

void TProbeTimeAxis::ZoomAbout(double X, double Factor) {
  const long double Held = TicksAtX(X);
  Scale *= Factor;
  Clamp();
  Left = Held - (long double)(X - LeftMargin) / Scale;
  Clamp();
}

void TProbeTimeAxis::CentreOn(long double Ticks) {
  Left = Ticks - PlotWidth() / 2.0L / Scale;
  Clamp();
}

double TProbeTimeAxis::CursorPlace(int X, int SnapPixels) const {
  const long double Ticks = std::clamp<long double>(TicksAtX(X), 0, std::max<long double>(Span, 0));
  const int32_t After = std::min(FirstRecordFrom(Ticks), ProbeRecordCount - 1);
  int32_t Nearest = After;
  if (After > 0 && Ticks - RecordTicks(After - 1) < RecordTicks(After) - Ticks) Nearest = After - 1;
  if (std::abs(XOfTicks(RecordTicks(Nearest)) - X) <= SnapPixels) return Nearest;
  return PlaceOfTicks(Ticks);
}

namespace {
// Beyond this a damaged recording's span is cut: the scroll steps stay whole 32-bit numbers.
constexpr int64_t MostContentPixels = 1000000000000000000;
constexpr int64_t MaxContentSteps = INT_MAX / 2;
}  // namespace

int64_t TProbeTimeAxis::ContentPixels() const {
  // Rounded: a fitted recording must not overrun the view by a fraction of a pixel.
  const long double Plot = std::round(std::max<long double>(Span, 0) * Scale);
  return LeftMargin + RightMargin + int64_t(std::min<long double>(Plot, MostContentPixels));
}

int64_t TProbeTimeAxis::OffsetPixels() const {
  return int64_t(std::min<long double>(std::llround(Left * Scale), MostContentPixels));
}

void TProbeTimeAxis::SetOffsetPixels(int64_t Pixels) {
  Left = Pixels / (long double)Scale;
  Clamp();
}

int TProbeTimeAxis::ScrollStep() const {
  return int(std::max<int64_t>(1, (ContentPixels() + MaxContentSteps - 1) / MaxContentSteps));
}

// ---- ruler

std::vector<TRulerTick> TProbeTimeAxis::Ruler(int64_t Frequency, int MinSpacing,
                                             const std::function<int(const std::string&)>& TextWidth,
                                             const std::string& DecimalSeparator) const {
  static const char* const Units[] = {"ps", "ns", "\u00b5s", "ms", "s"};
  constexpr int LabelGap = 8;
  const long double Rate = std::max<int64_t>(Frequency, 1);
  const long double PerPixel = 1 / (Scale * Rate);  // seconds
  const long double From = std::max<long double>(TicksAtX(0), 0) / Rate, To = TicksAtX(W) / Rate;
  std::vector<TRulerTick> Ticks;
  if (To < From) return Ticks;
  // 1, 2, 5 times powers of ten, from the first that keeps MinSpacing.
  long double Decade = std::pow(10.0L, std::floor(std::log10(MinSpacing * PerPixel)));
  for (int Tries = 0; Tries < 60; ++Tries, Decade *= 10)
    for (int Factor : {1, 2, 5}) {
      const long double Step = Decade * Factor;
      if (Step / PerPixel < MinSpacing) continue;
      const int Unit = std::clamp(int(std::floor(std::log10(std::max(To, Step)) / 3)), -4, 0);
      const long double InUnit = std::pow(1000.0L, -Unit);
      const int Decimals = std::max(0, int(std::ceil(-std::log10(Step * InUnit) - 1e-9L)));
      Ticks.clear();
      int Widest = 0;
      for (long double k = std::ceil(From / Step); k * Step <= To; ++k) {
        TRulerTick Tick{XOfTicks(k * Step * Rate), FormatFixed(k * Step * InUnit, Decimals, DecimalSeparator) + " " +
                                                         Units[Unit + 4]};
        Widest = std::max(Widest, TextWidth(Tick.Label));
        Ticks.push_back(std::move(Tick));
      }
      if (Widest + LabelGap <= Step / PerPixel) return Ticks;
    }
  return {};
}

// ---- waveform columns

std::vector<uint8_t> TProbeTimeAxis::Columns() const {
  std::vector<uint8_t> Out(size_t(std::max(W, 0)), 0);
  const int32_t N = ProbeRecordCount;
  if (N <= 0) return Out;
  const TLevelIndex& Index = LevelIndex();
  long double Start = TicksAtX(0);
  int32_t First = FirstRecordFrom(Start);  // of the records in the column
  for (int X = 0; X < W && First < N; ++X) {
    const long double End = TicksAtX(X + 1);
    const int32_t Next = std::max(First, FirstRecordFrom(End));
    // The level held up to the column's start (so a change right at the start is an edge of
    // this column), then every level of the records within it.
    uint8_t Mask = First > 0 ? LevelsOf(ProbeRecords[size_t(First) - 1]) : 0;
    Mask |= IndexedLevels(Index, First, Next);
    Out[size_t(X)] = Mask;
    First = Next;
    Start = End;
  }
  return Out;
}
