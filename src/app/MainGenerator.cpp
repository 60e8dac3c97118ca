// The Generator tab: settings, preview, the run on DTR and RTS, and the Morse keyer.

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>

#include "app/FieldEntry.h"
#include "app/LoopWindow.h"
#include "app/Main.h"
#include "controls/DButton.h"
#include "controls/DImage.h"
#include "controls/DLabel.h"
#include "frame/Msg.h"
#include "instruments/FieldSettings.h"
#include "instruments/Generator.h"
#include "instruments/Morse.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "port/Clock.h"
#include "port/TickNumbers.h"

namespace {
// Keyer window of the Morse tab. After each change of the lines that the keyer reports, it
// refreshes the line buttons and runs one pass of pending events, so the buttons and the window
// follow the keying while the keyer holds control.
class TMorseLoopWindow final : public TMorseWindow {
public:
  explicit TMorseLoopWindow(TfMain& Main) : FMain(Main) {}
  void LinesChanged() override {
    FMain.UpdateLineButtons();
    QApplication::processEvents();
  }

private:
  TfMain& FMain;
};
}  // namespace

// Writes the shared high and low line voltages from the UP and UN fields. GenerateSignal calls it
// before building the schedule, so a preview or a run uses the fields as they stand.
void TfMain::ReadLineVoltages() {
  LineHighVoltage = FieldValue(ComboBoxUP, FieldUP);
  LineLowVoltage = FieldValue(ComboBoxUN, FieldUN);
}

// A changed setting only redraws the preview: with Run false, GenerateSignal neither starts nor
// stops a run.
void TfMain::GeneratorSettingChange() { GenerateSignal(false); }

void TfMain::ButtonRunClick() {
  // A run that does not start (or has ended) leaves the button up.
  const auto Release = qScopeGuard([this] {
    // The guard runs on every exit, whether by return or by an exception from a refused field, so
    // a click that did not start a run leaves Run up.
    if (!GeneratorRunning) ButtonRun->SetDown(false);
  });
  GenerateSignal(true);
}

void TfMain::GenerateSignal(bool Run) {
  // The stop comes first: a field that number entry refuses cannot keep a run going.
  if (Run && GeneratorRunning) {
    GeneratorRunning = false;
    return;
  }
  TGeneratorSettings Settings;
  Settings.Type = ComboBoxType->currentIndex();
  Settings.F = FieldValue(ComboBoxF, FieldF);
  Settings.Ratio = FieldValue(ComboBoxCrumb, FieldCrumb);
  Settings.R = FieldValue(ComboBoxGR, FieldGR);
  Settings.C = FieldValue(ComboBoxGC, FieldGC);
  Settings.SPP = static_cast<int>(FieldValue(ComboBoxSPP, FieldSPP));
  Settings.U = FieldValue(ComboBoxGU, FieldGU);
  // Samples per period is two to the power SPP: SPP 5 gives 32, so F = 10 Hz asks for the ticks of
  // one 320 Hz step.
  const int64_t Samples = int64_t(1) << Settings.SPP;
  if (TicksOfPeriod(Samples * Settings.F) == 0) return;  // nothing to draw or play
  ReadLineVoltages();
  const TSchedule Schedule = BuildSchedule(Settings);
  if (!Run) return DrawGeneratorPreview(Settings.Type, Schedule, Settings.Ratio);

  if (Schedule.Intervals.empty()) {
    ReportWarning("The signal has no change of the lines to play: the line voltages give no step.");
    return;
  }
  // Set before the loop starts; a second click on Run clears it in the stop branch above.
  GeneratorRunning = true;
  const auto ShowProgress = [this] {
    const TGeneratorProgress& P = GeneratorProgress;
    PanelCount->SetCaption(QString::number(P.Toggles));
    PanelTime->SetCaption(QString::fromStdString(FormatScaledInt64(6, 2, TicksToMicroseconds(P.Now - P.Start))));
  };
  TMainLoopWindow Window(ButtonRun, ButtonApplyToScreen, ShowProgress);
  QApplication::processEvents();
  RunSchedule(Schedule, Window);
  ShowProgress();  // the toggles made, also when the run was stopped inside a long interval
  // The run leaves the lines wherever it stopped, so the line buttons are refreshed.
  UpdateLineButtons();
}

void TfMain::DrawGeneratorPreview(int Type, const TSchedule& S, long double Ratio) {
  ImageGen->setVisible(Type > 0);
  QImage& Picture = ImageP->SizedBitmap();
  const int W = ImageP->width(), H = ImageP->height();
  QPainter Painter(&Picture);
  Painter.setFont(font());
  Painter.fillRect(0, 0, W, H, palette().color(QPalette::Button));
  const QColor Ink = palette().color(QPalette::WindowText);
  const QColor Grey = palette().color(QPalette::Disabled, QPalette::Text);
  auto Row = [&](long double V) { return ValueToRow(V, H, S.ModelMin, S.ModelMax); };
  if (Type == stImpuls) {
    Painter.setPen(Ink);
    Painter.drawLine(0, H / 2, W - 1, H / 2);
    // The line runs at the top up to X1 and at the bottom after it. With W = 101, (W - 1) / (1 /
    // Ratio + 1) puts the step at 50 for Ratio 1 and at 75 for Ratio 3.
    const int X1 = static_cast<int>(RoundHalfEven((W - 1) / (1 / Ratio + 1)));
    Painter.drawLine(0, 2, X1 - 1, 2);
    Painter.drawLine(X1, 2, X1, H - 3);
    Painter.drawLine(X1 + 1, H - 3, W - 1, H - 3);
  } else if (Type == stSinePWM || Type == stSinePFM) {
    Painter.setPen(Grey);
    Painter.drawLine(0, Row(0), W - 1, Row(0));
    // A grey line marks each sample instant, at k * T * W / Period pixels.
    for (int k = 1; k <= S.Samples; ++k) {
      const int X = static_cast<int>(RoundHalfEven(static_cast<long double>(k * S.T * W) / S.Period));
      Painter.drawLine(X, 0, X, H - 1);
    }
    Painter.setPen(Ink);
    QPolygon Curve;
    Curve << QPoint(0, Row(0));
    int64_t Sum = 0;
    // The curve steps by the running sum of the intervals. Bounding k by both sizes keeps a Model
    // shorter than Intervals from being read past its end.
    for (size_t k = 0; k < S.Intervals.size() && k < S.Model.size(); ++k) {
      Sum += S.Intervals[k];
      Curve << QPoint(static_cast<int>(RoundHalfEven(static_cast<long double>(Sum) * W / S.Period)), Row(S.Model[k]));
    }
    Painter.drawPolyline(Curve);
  }
  Painter.setPen(Ink);
  const QFontMetrics Metrics(font());
  Painter.drawText(2, 2 + Metrics.ascent(), QString::fromStdString(FormatFloatGeneral(S.ModelMax)));
  Painter.drawText(2, H - 3 - Metrics.height() + Metrics.ascent(), QString::fromStdString(FormatFloatGeneral(S.ModelMin)));
  Painter.end();
  ImageP->update();
}

void TfMain::ButtonMorseKeyPress(const QString& Text) {
  TMorseLoopWindow Window(*this);
  for (const char32_t Character : Text.toUcs4()) MorseKeyer.Type(Character, Window);
}
