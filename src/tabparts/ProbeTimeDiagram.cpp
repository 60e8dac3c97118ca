// The probe viewer's diagram on a time axis: a ruler in seconds under the bands, and each line
// as a waveform, one pixel column at a time: a level, an edge, or a band where a column holds
// many changes.

#include <QFontMetrics>
#include <QLine>
#include <QLocale>
#include <QPainter>
#include <QVector>
#include <cmath>

#include "tabparts/ProbeDiagram.h"
#include "tabparts/ProbeViewer.h"
#include "clock/Clock.h"

namespace {
constexpr int RulerMinSpacing = 60;
}  // namespace

void TfProbe::DrawTimeAxis(QPainter& Painter, const TProbeLayout& View) {
  FTimeColumns = Axis.Columns();
  const QFontMetrics Metrics = Painter.fontMetrics();
  const std::vector<TRulerTick> Ticks = Axis.Ruler(
      PerformanceFrequency, RulerMinSpacing,
      [&](const std::string& Text) { return Metrics.horizontalAdvance(QString::fromStdString(Text)); },
      locale().decimalPoint().toStdString());
  const int Ruler = View.H - 80;  // the first label row
  for (const TRulerTick& Tick : Ticks) {
    const int X = int(std::lround(Tick.X));
    Painter.drawLine(X, 0, X, Ruler - 1);
  }
  Painter.setPen(palette().color(QPalette::WindowText));
  Painter.drawLine(0, Ruler, View.W - 1, Ruler);
  for (const TRulerTick& Tick : Ticks) {
    const int X = int(std::lround(Tick.X));
    Painter.drawLine(X, Ruler, X, Ruler + 4);
    WriteAt(Painter, X + 2, Ruler + 4, QString::fromStdString(Tick.Label));
  }
}

void TfProbe::DrawTimeTrace(QPainter& Painter, const TProbeLayout& View, int L) {
  const int High = View.RowOfLevel(1, L), Low = View.RowOfLevel(0, L);
  QVector<QLine> Lines;
  int RunStart = -1, RunRow = 0;  // a level held over several columns is one line
  const auto EndRun = [&](int X) {
    if (RunStart >= 0) Lines.append(QLine(RunStart, RunRow, X - 1, RunRow));
    RunStart = -1;
  };
  for (int X = 0; X < int(FTimeColumns.size()); ++X) {
    const bool IsHigh = FTimeColumns[size_t(X)] >> L & 1, IsLow = FTimeColumns[size_t(X)] >> (L + 4) & 1;
    if (IsHigh && IsLow) {  // an edge, or a band of them
      EndRun(X);
      Lines.append(QLine(X, High, X, Low));
    } else if (IsHigh || IsLow) {
      const int Row = IsHigh ? High : Low;
      if (RunStart < 0 || RunRow != Row) {
        EndRun(X);
        RunStart = X;
        RunRow = Row;
      }
    } else {
      EndRun(X);
    }
  }
  EndRun(int(FTimeColumns.size()));
  Painter.drawLines(Lines);
}
