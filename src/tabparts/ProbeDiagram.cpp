// The timing diagram of the probe viewer: bands, grid, time labels, traces and cursors, drawn
// for the visible columns only, so a fill costs the same for any number of records.

#include <QLocale>
#include <QPainter>
#include <cmath>

#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"

namespace {
// Points 0, 320, 640 and 960 of the program's 1530-step colour spectrum.
const QColor LineColors[4] = {QColor(255, 0, 0), QColor(190, 255, 0), QColor(0, 255, 130), QColor(0, 60, 255)};

// Text with its top left corner at X, Y.
void WriteAt(QPainter& Painter, int X, int Y, const QString& Text) {
  Painter.drawText(X, Y + Painter.fontMetrics().ascent(), Text);
}

void DrawCursor(QPainter& Painter, const TProbeLayout& View, double Place, const QString& Name) {
  const int X = int(std::lround(View.XOfPlace(Place)));
  if (X < 0 || X >= View.W) return;
  Painter.drawLine(X, 0, X, View.H - 1);
  WriteAt(Painter, X + 2, View.H - 96, Name);
}
}  // namespace

void TfProbe::ImagePFill() {
  UpdateContentWidth();
  const TProbeLayout View = Layout();
  QImage& Picture = ImageP->Bitmap();
  if (Picture.size() != ImageP->size()) Picture = QImage(ImageP->size(), QImage::Format_RGB32);
  const QPalette& Colors = palette();
  Picture.fill(Colors.color(QPalette::Button));
  QPainter Painter(&Picture);
  Painter.setFont(font());

  // Baselines and column boundaries.
  Painter.setPen(Colors.color(QPalette::Disabled, QPalette::WindowText));
  for (int L = 0; L < 4; ++L) Painter.drawLine(0, View.RowOfLevel(0, L), View.W - 1, View.RowOfLevel(0, L));
  for (int X = View.GridStart(); X < View.W; X += View.Z) Painter.drawLine(X, 0, X, View.H - 1);

  // Time labels, from three columns left of the first boundary.
  Painter.setPen(Colors.color(QPalette::WindowText));
  const std::string Separator = locale().decimalPoint().toStdString();
  int64_t Record = View.FirstDrawnRecord();
  for (int X = View.LabelStart(); X < View.W; X += View.Z, ++Record)
    if (Record >= 0 && Record < View.N)
      WriteAt(Painter, X + 1, View.LabelRow(Record), QString::fromStdString(FormatProbeTime(int32_t(Record), Separator)));

  // Names, change counts and traces; a change is a slanted stroke across its column.
  for (int L = 0; L < 4; ++L) {
    Painter.setPen(LineColors[L]);
    WriteAt(Painter, 3, View.RowOfLevel(1, L) + 3, LineNames[L]);
    WriteAt(Painter, 3, View.RowOfLevel(1, L) + 19, QString::number(ChangeCounts[L]));
    if (View.N <= 0) continue;
    Record = View.FirstDrawnRecord();
    for (int X = View.LabelStart(); X < View.W; X += View.Z, ++Record) {
      if (Record < 0 || Record >= View.N) continue;
      const uint8_t Level = ProbeRecords[size_t(Record)].Inp[L];
      const uint8_t Before = Record > 0 ? ProbeRecords[size_t(Record) - 1].Inp[L] : Level;
      Painter.drawLine(X, View.RowOfLevel(Before, L), X + View.Z - 1, View.RowOfLevel(Level, L));
    }
  }

  // A capture replaces the records without telling the viewer: the title measures those drawn.
  if (View.N <= 0) Cursors.Clear();
  ShowReadout();
  Painter.setPen(QPen(Colors.color(QPalette::WindowText), 1, Qt::DashLine));
  if (Cursors.HasA) DrawCursor(Painter, View, Cursors.A, "A");
  if (Cursors.HasB) DrawCursor(Painter, View, Cursors.B, "B");
}
