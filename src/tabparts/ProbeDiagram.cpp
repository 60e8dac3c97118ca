// The timing diagram of the probe viewer: bands, grid, time labels, traces and cursors, drawn
// for the visible columns only, so a fill costs the same for any number of records. The time
// axis draws its ruler and waveforms in ProbeTimeDiagram.cpp.

#include <QLocale>
#include <QPainter>
#include <cmath>

#include "tabparts/ProbeDiagram.h"
#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"

namespace {
// Points 0, 320, 640 and 960 of the program's 1530-step colour spectrum.
const QColor LineColors[4] = {QColor(255, 0, 0), QColor(190, 255, 0), QColor(0, 255, 130), QColor(0, 60, 255)};

void DrawCursor(QPainter& Painter, int W, int H, double At, const QString& Name) {
  const int X = int(std::lround(At));
  if (X < 0 || X >= W) return;
  Painter.drawLine(X, 0, X, H - 1);
  WriteAt(Painter, X + 2, H - 96, Name);
}
}  // namespace

void WriteAt(QPainter& Painter, int X, int Y, const QString& Text) {
  Painter.drawText(X, Y + Painter.fontMetrics().ascent(), Text);
}

void TfProbe::ImagePFill() {
  UpdateContentWidth();
  QImage& Picture = ImageP->Bitmap();
  if (Picture.size() != ImageP->size()) Picture = QImage(ImageP->size(), QImage::Format_RGB32);
  QPainter Painter(&Picture);
  DrawDiagram(Painter);
}

void TfProbe::DrawDiagram(QPainter& Painter) {
  const TProbeLayout View = Layout();
  const QPalette& Colors = palette();
  Painter.fillRect(0, 0, View.W, View.H, Colors.color(QPalette::Button));
  Painter.setFont(font());

  // Baselines, then the grid and the time labels of the mode.
  Painter.setPen(Colors.color(QPalette::Disabled, QPalette::WindowText));
  for (int L = 0; L < 4; ++L) Painter.drawLine(0, View.RowOfLevel(0, L), View.W - 1, View.RowOfLevel(0, L));
  if (ProbeTimeAxis)
    DrawTimeAxis(Painter, View);
  else
    DrawColumns(Painter, View);

  // Names, change counts and traces. A band too low for the count under the name has it beside
  // the name, clear of the next line's name. On the time axis a scrolled view has waveforms, often
  // bands of changes, under the names: they come after the trace, on the face.
  const int TextHeight = Painter.fontMetrics().height();
  const bool CountBeside = View.BandHeight() < 16 + TextHeight;
  const auto Name = [&](int X, int Y, const QString& Text) {
    if (ProbeTimeAxis)
      Painter.fillRect(X - 1, Y, Painter.fontMetrics().horizontalAdvance(Text) + 2, TextHeight,
                       Colors.color(QPalette::Button));
    WriteAt(Painter, X, Y, Text);
  };
  for (int L = 0; L < 4; ++L) {
    Painter.setPen(LineColors[L]);
    if (View.N > 0 && ProbeTimeAxis) DrawTrace(Painter, View, L);
    const int Top = View.RowOfLevel(1, L) + 3;
    Name(3, Top, LineNames[L]);
    if (CountBeside)
      Name(3 + Painter.fontMetrics().horizontalAdvance(LineNames[L]) + 4, Top, QString::number(ChangeCounts[L]));
    else
      Name(3, Top + 16, QString::number(ChangeCounts[L]));
    if (View.N > 0 && !ProbeTimeAxis) DrawTrace(Painter, View, L);
  }

  // A capture replaces the records without telling the viewer: the title measures those drawn.
  if (View.N <= 0) Cursors.Clear();
  ShowReadout();
  Painter.setPen(QPen(Colors.color(QPalette::WindowText), 1, Qt::DashLine));
  if (Cursors.HasA) DrawCursor(Painter, View.W, View.H, CursorX(Cursors.A), "A");
  if (Cursors.HasB) DrawCursor(Painter, View.W, View.H, CursorX(Cursors.B), "B");
}

void TfProbe::DrawColumns(QPainter& Painter, const TProbeLayout& View) {
  for (int X = View.GridStart(); X < View.W; X += View.Z) Painter.drawLine(X, 0, X, View.H - 1);
  // Time labels, from three columns left of the first boundary (or further, thinned).
  Painter.setPen(palette().color(QPalette::WindowText));
  const std::string Separator = locale().decimalPoint().toStdString();
  const int Every = View.LabelEvery();
  for (int64_t Record = View.FirstLabelRecord(); View.ColumnX(Record) < View.W; Record += Every)
    if (Record >= 0 && Record < View.N)
      WriteAt(Painter, int(View.ColumnX(Record)) + 1, View.LabelRow(Record),
              QString::fromStdString(FormatProbeTime(int32_t(Record), Separator)));
}

void TfProbe::DrawTrace(QPainter& Painter, const TProbeLayout& View, int L) {
  if (ProbeTimeAxis) return DrawTimeTrace(Painter, View, L);
  // A change is a slanted stroke across its column.
  int64_t Record = View.FirstDrawnRecord();
  for (int X = View.LabelStart(); X < View.W; X += View.Z, ++Record) {
    if (Record < 0 || Record >= View.N) continue;
    const uint8_t Level = ProbeRecords[size_t(Record)].Inp[L];
    const uint8_t Before = Record > 0 ? ProbeRecords[size_t(Record) - 1].Inp[L] : Level;
    Painter.drawLine(X, View.RowOfLevel(Before, L), X + View.Z - 1, View.RowOfLevel(Level, L));
  }
}
