/*
 * Lays out the Generator tab and turns its settings into a schedule of line changes that is either
 * drawn as a preview or played on the port. GenerateSignal is the one path. With Run false it
 * redraws: StartPreview calls it once and then on each change of a setting. With Run true it
 * plays: the Run button calls it. A second click during a run only clears the shared
 * GeneratorRunning flag, which the first click's button guard also reads. The constructor connects
 * only Run and Morse, so the preview stays blank until StartPreview is called.
 */
#include "tabs/GeneratorTab.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>

#include "tabparts/FieldEntry.h"
#include "tabparts/LoopWindow.h"
#include "tabparts/NumberItems.h"
#include "controls/DButton.h"
#include "controls/DDropDownList.h"
#include "controls/DImage.h"
#include "controls/DLabel.h"
#include "controls/FormBuilder.h"
#include "services/Msg.h"
#include "instruments/FieldSettings.h"
#include "instruments/Generator.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"

namespace {
// A Morse window that runs the tab's lines-changed callback after each change of the lines. It
// then processes pending events so the screen and input keep up while a text is keyed.
class TMorseLoopWindow final : public TMorseWindow {
public:
  explicit TMorseLoopWindow(std::function<void()> LinesChanged) : FLinesChanged(std::move(LinesChanged)) {}
  void LinesChanged() override {
    FLinesChanged();
    QApplication::processEvents();
  }

private:
  std::function<void()> FLinesChanged;
};
}  // namespace

// Controls sit at fixed pixel rectangles on the tab. The setting fields are connected later by
// StartPreview, not here.
TGeneratorTab::TGeneratorTab(QWidget* Tab, TTabLinks Links) : QObject(Tab), FLinks(std::move(Links)) {
  AddCaptionLabel(Tab, "DLabel12", {8, 4, 41, 17}, "Type", true);
  ComboBoxType = AddDropDownList(Tab, "ComboBoxType", {40, 2, 89, 21});
  ComboBoxType->addItems({"Impuls", "Sine (PWM)", "Sine (PFM)"});
  ComboBoxType->setCurrentIndex(0);
  ButtonMorse = AddButton(Tab, "ButtonMorse", {352, 0, 57, 25}, "&Morse");
  ButtonMorse->SetHighlight(THighlight::hlBar);
  AddDivider(Tab, "Bevel2", {8, 32, 401, 9});
  PanelP = new QFrame(Tab);
  PanelP->setObjectName("PanelP");
  PanelP->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanelP->setLineWidth(2);
  PanelP->setGeometry(8, 40, 329, 145);
  ImageP = new TDImage(PanelP);
  ImageP->setObjectName("ImageP");
  ImageP->setGeometry(2, 2, 325, 141);
  ImageGen = AddPicture(Tab, "ImageGen", {344, 40, 241, 169});
  AddCaptionLabel(Tab, "DLabel8", {8, 192, 33, 21}, "Crumb", true);
  ComboBoxCrumb = AddComboBox(Tab, "ComboBoxCrumb", {48, 192, 57, 21}, "1:1", {"10:1", "2:1", "1:1", "1:2", "1:10"});
  AddDivider(Tab, "Bevel5", {8, 216, 409, 9});
  AddCaptionLabel(Tab, "DLabel18", {8, 226, 49, 17}, "R [Ohm]", true);
  ComboBoxGR = AddComboBox(Tab, "ComboBoxGR", {56, 224, 49, 21}, NumberItem(13.5L), {});
  AddCaptionLabel(Tab, "DLabel17", {112, 226, 33, 17}, "C [F]", true);
  ComboBoxGC = AddComboBox(Tab, "ComboBoxGC", {144, 224, 49, 21}, "1e-6", {});
  AddCaptionLabel(Tab, "DLabel19", {200, 226, 33, 17}, "SPP", true);
  ComboBoxSPP = AddComboBox(Tab, "ComboBoxSPP", {232, 224, 49, 21}, "3", {"2", "3", "4", "5", "6", "7", "8"});
  AddCaptionLabel(Tab, "DLabel13", {288, 226, 33, 17}, "U", true);
  ComboBoxGU = AddComboBox(Tab, "ComboBoxGU", {320, 224, 49, 21}, "1", {});
  AddDivider(Tab, "Bevel8", {8, 248, 409, 9});
  AddCaptionLabel(Tab, "DLabel4", {8, 256, 33, 21}, "f [Hz]", true);
  ComboBoxF = AddComboBox(Tab, "ComboBoxF", {40, 256, 65, 21}, "10",
                          NumberItems({1, 10, 100, 1000, 10000, 100000, 1000000}));
  AddCaptionLabel(Tab, "DLabel6", {120, 260, 33, 17}, "Count", true);
  PanelCount = AddValueLabel(Tab, "PanelCount", {160, 260, 57, 17});
  AddCaptionLabel(Tab, "DLabel7", {224, 260, 41, 17}, "Time [s]", true);
  PanelTime = AddValueLabel(Tab, "PanelTime", {272, 260, 73, 17});
  ButtonRun = AddButton(Tab, "ButtonRun", {360, 256, 73, 25}, "&Run", true);
  ButtonRun->SetHighlight(THighlight::hlBar);

  connect(ButtonRun, &TDButton::Clicked, this, TabHandler(this, &TGeneratorTab::ButtonRunClick));
  connect(ButtonMorse, &TDButton::KeyPress, this, &TGeneratorTab::ButtonMorseKeyPress);
}

void TGeneratorTab::StartPreview() {
  // Drawn once before the connections are made, so the preview shows the stored field values at
  // start even if none of them is edited.
  TabHandler(this, &TGeneratorTab::GeneratorSettingChange)();
  connect(ComboBoxType, &QComboBox::currentIndexChanged, this, TabHandler(this, &TGeneratorTab::GeneratorSettingChange));
  // The type list redraws on a change of index, and each text field on every edit of its text.
  for (QComboBox* Field : {ComboBoxF, ComboBoxCrumb, ComboBoxGR, ComboBoxGC, ComboBoxSPP, ComboBoxGU})
    connect(Field, &QComboBox::editTextChanged, this, ErrorsToBox(WhileTyping([this] { GeneratorSettingChange(); })));
}

void TGeneratorTab::GeneratorSettingChange() { GenerateSignal(false); }

void TGeneratorTab::ButtonRunClick() {
  // A run that does not start (or has ended) leaves the button up.
  const auto Release = qScopeGuard([this] {
    if (!GeneratorRunning) ButtonRun->SetDown(false);
  });
  GenerateSignal(true);
}

void TGeneratorTab::GenerateSignal(bool Run) {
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
  // The shift gives 2^SPP samples per period: SPP 3 and f 10 Hz give 8 samples and a sample rate
  // of 80 Hz. When that rate yields zero ticks, both the preview and the run are skipped, and the
  // picture keeps its last drawing.
  const int64_t Samples = int64_t(1) << Settings.SPP;
  if (TicksOfPeriod(Samples * Settings.F) == 0) return;  // nothing to draw or play
  // The line voltages are read before the schedule is built, since the schedule's steps come from
  // them (see the warning below).
  FLinks.ReadLineVoltages();
  const TSchedule Schedule = BuildSchedule(Settings);
  // A preview never touches GeneratorRunning or the port.
  if (!Run) return DrawGeneratorPreview(Settings.Type, Schedule, Settings.Ratio);

  if (Schedule.Intervals.empty()) {
    ReportWarning("The signal has no change of the lines to play: the line voltages give no step.");
    return;
  }
  // Set before the loop so that a click during the run takes the stop branch above.
  GeneratorRunning = true;
  // Shows the toggle count and the ticks since the run's start, converted to microseconds and
  // scaled for the Time [s] panel.
  const auto ShowProgress = [this] {
    const TGeneratorProgress& P = GeneratorProgress;
    PanelCount->SetCaption(QString::number(P.Toggles));
    PanelTime->SetCaption(QString::fromStdString(FormatScaledInt64(6, 2, TicksToMicroseconds(P.Now - P.Start))));
  };
  // processEvents lets the pressed button and the window state be painted before RunSchedule takes
  // over.
  TMainLoopWindow Window(ButtonRun, FLinks.ApplyToScreen, ShowProgress);
  QApplication::processEvents();
  RunSchedule(Schedule, Window);
  ShowProgress();  // the toggles made, also when the run was stopped inside a long interval
  // The other parts are told about the line state the run left behind.
  FLinks.LinesChanged();
}

// Paints into the image's sized bitmap and then asks for a repaint. The extra picture is shown
// only for the sine types (Type above 0).
void TGeneratorTab::DrawGeneratorPreview(int Type, const TSchedule& S, long double Ratio) {
  ImageGen->setVisible(Type > 0);
  // Drawn in the window's font and colours.
  const QWidget* Window = ImageP->window();
  QImage& Picture = ImageP->SizedBitmap();
  const int W = ImageP->width(), H = ImageP->height();
  QPainter Painter(&Picture);
  Painter.setFont(Window->font());
  Painter.fillRect(0, 0, W, H, Window->palette().color(QPalette::Button));
  const QColor Ink = Window->palette().color(QPalette::WindowText);
  const QColor Grey = Window->palette().color(QPalette::Disabled, QPalette::Text);
  auto Row = [&](long double V) { return ValueToRow(V, H, S.ModelMin, S.ModelMax); };
  if (Type == stImpuls) {
    Painter.setPen(Ink);
    Painter.drawLine(0, H / 2, W - 1, H / 2);
    // The high part takes Ratio/(Ratio+1) of the width. With W 325 and Ratio 1, 324/2 puts the
    // edge at X1 162. With Ratio 2, 324/1.5 gives 216.
    const int X1 = static_cast<int>(RoundHalfEven((W - 1) / (1 / Ratio + 1)));
    Painter.drawLine(0, 2, X1 - 1, 2);
    Painter.drawLine(X1, 2, X1, H - 3);
    Painter.drawLine(X1 + 1, H - 3, W - 1, H - 3);
  } else if (Type == stSinePWM || Type == stSinePFM) {
    Painter.setPen(Grey);
    // A grey zero line, then one vertical line at each sample boundary k*T*W/Period. With T =
    // Period/8 and W 325, k 1 gives 40.625, drawn at 41.
    Painter.drawLine(0, Row(0), W - 1, Row(0));
    for (int k = 1; k <= S.Samples; ++k) {
      const int X = static_cast<int>(RoundHalfEven(static_cast<long double>(k * S.T * W) / S.Period));
      Painter.drawLine(X, 0, X, H - 1);
    }
    Painter.setPen(Ink);
    QPolygon Curve;
    Curve << QPoint(0, Row(0));
    int64_t Sum = 0;
    // Interval ticks are summed to the x of each step end, and each point takes its row from the
    // model value. The loop stops at the shorter of the two vectors.
    for (size_t k = 0; k < S.Intervals.size() && k < S.Model.size(); ++k) {
      Sum += S.Intervals[k];
      Curve << QPoint(static_cast<int>(RoundHalfEven(static_cast<long double>(Sum) * W / S.Period)), Row(S.Model[k]));
    }
    Painter.drawPolyline(Curve);
  }
  Painter.setPen(Ink);
  const QFontMetrics Metrics(Window->font());
  // The top label shows ModelMax and the bottom label ModelMin, both in the window font, so the
  // row scale can be read.
  Painter.drawText(2, 2 + Metrics.ascent(), QString::fromStdString(FormatFloatGeneral(S.ModelMax)));
  Painter.drawText(2, H - 3 - Metrics.height() + Metrics.ascent(), QString::fromStdString(FormatFloatGeneral(S.ModelMin)));
  // The painter is ended before update so the bitmap is complete when it is repainted.
  Painter.end();
  ImageP->update();
}

void TGeneratorTab::ButtonMorseKeyPress(const QString& Text) {
  TMorseLoopWindow Window(FLinks.LinesChanged);
  // toUcs4 yields one code point per character, also outside the basic plane. Each one is keyed in
  // turn, and every change of the lines goes to FLinks.LinesChanged.
  for (const char32_t Character : Text.toUcs4()) MorseKeyer.Type(Character, Window);
}
