// The probe viewer as a logic analyser: the time axis, the Go menu, the cycle at cursor A,
// pictures, and progress on long saves.

#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>

#include "HookScope.h"
#include "ProbeViewerFixture.h"
#include "frame/ErrorBox.h"
#include "options/DIniFile.h"

namespace {
const QColor CtsBlue(0, 60, 255), DsrGreen(0, 255, 130);

using ProbeViewerTimeTest = ProbeViewerTest;

// Counted at 1 kHz: CTS high at 0 ms, low at 100, high at 250, low at 300 (the last record).
// At 396 pixels the plot is 300 wide: one pixel a millisecond, from x 32.
void ShortRecording() {
  PerformanceFrequency = 1000;
  ProbeViewerTest::Records({{5000, {0, 0, 0, 1}}, {5100, {0, 0, 0, 0}}, {5250, {0, 0, 0, 1}}, {5300, {0, 0, 0, 0}}});
}

TEST_F(ProbeViewerTimeTest, EdgesStandAtTheirTimesAndTheModeIsKept) {
  ShortRecording();
  TfProbe* Viewer = DrawnViewer(396, 220);
  Trigger(Viewer, "TimeAxis1");
  ASSERT_TRUE(ProbeTimeAxis);
  Viewer->ImagePFill();
  const QImage& Picture = Viewer->ImageP->Bitmap();
  // CTS: high row 107, low row 137; the edges are vertical at x 132, 282 and 332.
  for (int X : {132, 282, 332}) EXPECT_EQ(CountIn(Picture, X, 108, 136, CtsBlue), 29) << X;
  for (int X : {40, 131, 133, 200, 281, 283, 331}) EXPECT_EQ(CountIn(Picture, X, 108, 136, CtsBlue), 0) << X;
  EXPECT_EQ(Picture.pixelColor(100, 107), CtsBlue);  // high from 0 to 100 ms
  EXPECT_EQ(Picture.pixelColor(200, 137), CtsBlue);  // low from 100 to 250 ms
  EXPECT_EQ(Picture.pixelColor(300, 107), CtsBlue);
  EXPECT_NE(Picture.pixelColor(340, 137), CtsBlue);  // nothing after the last record
  EXPECT_EQ(Viewer->ImageP->MaxOfsX, 0);  // the whole recording fits: nothing to scroll
  const QColor Text = Viewer->palette().color(QPalette::WindowText);
  EXPECT_EQ(Picture.pixelColor(132, 141), Text);  // a ruler mark at 100 ms

  TDIniFile Ini(Root + "home/options.ini");  // kept with the viewer's options
  MainIni = &Ini;
  Viewer->ViewerOptions(true);
  EXPECT_EQ(Ini.ReadString("Probe", "TimeAxis", ""), "1");
  Trigger(Viewer, "TimeAxis1");
  EXPECT_FALSE(ProbeTimeAxis);
  Viewer->ViewerOptions(false);
  MainIni = nullptr;
  EXPECT_TRUE(ProbeTimeAxis);
  EXPECT_TRUE(Viewer->TimeAxis1->isChecked());
  ProbeTimeAxis = false;
}

TEST_F(ProbeViewerTimeTest, ZoomToCursorsToFitAndAboutTheMouse) {
  ShortRecording();
  TfProbe* Viewer = DrawnViewer(396, 220);
  Viewer->SetTimeAxis(true);
  Viewer->ImageP->resize(696, 220);  // a fitted recording stays fitted in a new width
  Viewer->ImagePFill();
  EXPECT_DOUBLE_EQ(Viewer->Axis.Scale, 2);
  Viewer->ImageP->resize(396, 220);
  Viewer->ImagePFill();
  EXPECT_DOUBLE_EQ(Viewer->Axis.Scale, 1);
  Viewer->PlaceCursor(false, 134);  // snaps to the change at 100 ms
  Viewer->PlaceCursor(true, 280);   // and to the one at 250 ms
  EXPECT_EQ(Viewer->Cursors.A, 1);
  EXPECT_EQ(Viewer->Cursors.B, 2);
  EXPECT_TRUE(Viewer->windowTitle().startsWith("Probe - A 0.1 s, B 0.25 s, \u0394t 0.15 s")) << Viewer->windowTitle().toStdString();
  Trigger(Viewer, "ZoomCursors1");
  EXPECT_DOUBLE_EQ(Viewer->Axis.XOfTicks(100), 32);
  EXPECT_DOUBLE_EQ(Viewer->Axis.XOfTicks(250), 332);
  EXPECT_GT(Viewer->ImageP->MaxOfsX, 0);
  const auto Turn = [&](int X, int Delta, Qt::KeyboardModifiers Keys) {
    QWheelEvent Wheel(QPointF(X, 50), Viewer->ImageP->mapToGlobal(QPointF(X, 50)), {}, {0, Delta}, Qt::NoButton, Keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewer->ImageP, &Wheel);
  };
  const double Held = double(Viewer->Axis.TicksAtX(200));
  Turn(200, 120, Qt::ControlModifier);
  EXPECT_NEAR(double(Viewer->Axis.TicksAtX(200)), Held, 1e-9);
  EXPECT_NEAR(Viewer->Axis.Scale, 2 * 1.189207115002721066, 1e-9);
  for (int i = 0; i < 40; ++i) Turn(200, 120, Qt::ControlModifier);  // down to the counter's resolution
  EXPECT_EQ(Viewer->Axis.Scale, TProbeTimeAxis::FinestScale);
  const double Left = double(Viewer->Axis.Left);
  Turn(200, -120, Qt::NoModifier);  // the plain wheel scrolls along the time
  EXPECT_GT(double(Viewer->Axis.Left), Left);
  Viewer->ImageP->ScrollTo(INT_MAX, 0);  // the scroll bar to its end: the last record in view
  Viewer->ImagePFill();
  EXPECT_DOUBLE_EQ(Viewer->Axis.XOfTicks(300), 332);
  Trigger(Viewer, "ZoomFit1");
  Viewer->ImagePFill();
  EXPECT_DOUBLE_EQ(Viewer->Axis.Scale, 1);
  EXPECT_EQ(Viewer->Axis.Left, 0);
  ProbeTimeAxis = false;
}

// A 1 kHz square on CTS, high a quarter of each period, and DSR at a tenth of it, counted at 1 MHz.
void Squares() {
  PerformanceFrequency = 1000000;
  std::vector<TStat> List;
  for (int i = 0; i < 80; ++i) {
    const int64_t Tick = i / 2 * 1000 + (i % 2) * 250;
    List.push_back({Tick, {0, 0, uint8_t(Tick / 5000 % 2), uint8_t(i % 2 == 0)}});
  }
  ProbeViewerTest::Records(List);
}

TEST_F(ProbeViewerTimeTest, EdgeSearchMovesCursorAAndTheStatusLineMeasuresTheCycle) {
  Squares();
  TfProbe* Viewer = DrawnViewer(600, 220);
  Trigger(Viewer, "FirstRecord1");
  EXPECT_EQ(Viewer->Cursors.A, 0);
  Trigger(Viewer, "NextEdge1");  // CTS by default
  EXPECT_EQ(Viewer->Cursors.A, 1);
  EXPECT_EQ(Viewer->LabelCycle->text(), "CTS: period 0.001 s, 1000 Hz, duty 25 %");
  Trigger(Viewer, "EdgeLineDSR");
  Trigger(Viewer, "NextEdge1");
  EXPECT_EQ(Viewer->Cursors.A, 10);  // DSR rises at 5 ms with CTS
  EXPECT_EQ(Viewer->LabelCycle->text(),
            "DSR: period 0.01 s, 100 Hz, duty 50 %; CTS: period 0.001 s, 1000 Hz, duty 25 %");
  Trigger(Viewer, "PreviousEdge1");  // none before: A stays
  EXPECT_EQ(Viewer->Cursors.A, 10);
  Trigger(Viewer, "LastRecord1");
  EXPECT_EQ(Viewer->Cursors.A, 79);
  EXPECT_GT(Viewer->ImageP->OfsX(), 0);  // brought into view
  EXPECT_LT(Viewer->Layout().XOfPlace(79), 600);
  Trigger(Viewer, "PreviousEdge1");
  EXPECT_EQ(Viewer->Cursors.A, 70);
  EXPECT_EQ(Viewer->FirstRecord1->shortcut(), QKeySequence(Qt::Key_Home));
  EXPECT_EQ(Viewer->LastRecord1->shortcut(), QKeySequence(Qt::Key_End));
  Viewer->PlaceCursor(false, 110);  // between two records: no change there, no cycle
  EXPECT_EQ(Viewer->LabelCycle->text(), "");
}

// The real dialog: a time with an SI prefix goes there; a refused one shows its error box.
TEST_F(ProbeViewerTimeTest, GoToTimeReadsPrefixedTimes) {
  Squares();
  TfProbe* Viewer = DrawnViewer(600, 220);
  Viewer->SetTimeAxis(true);
  const auto Answer = [](const QString& Text) {
    QTimer::singleShot(0, [Text] {
      auto* Dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(Dialog, nullptr);
      Dialog->setTextValue(Text);
      Dialog->accept();
    });
  };
  Answer("1.25m");
  Trigger(Viewer, "GoToTime1");
  EXPECT_EQ(Viewer->Cursors.A, 3);  // CTS falls at 1.25 ms
  EXPECT_EQ(Viewer->windowTitle(), "Probe - A 0.00125 s");
  Answer("1500 \u00b5s");  // between two records
  Trigger(Viewer, "GoToTime1");
  EXPECT_DOUBLE_EQ(Viewer->Cursors.A, 3 + 1 / 3.0);
  EXPECT_EQ(Viewer->windowTitle(), "Probe - A 0.0015 s");
  Answer("0.5");  // beyond the recording: its end
  Trigger(Viewer, "GoToTime1");
  EXPECT_EQ(Viewer->Cursors.A, 79);
  QStringList Boxes;
  {
    const THookScope<TErrorBoxHandler> Boxed(SetErrorBoxHandler, [&](const QString& Text) { Boxes << Text; });
    Answer("soon");
    Trigger(Viewer, "GoToTime1");
  }
  EXPECT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Viewer->Cursors.A, 79);
  ProbeTimeAxis = false;
}

TEST_F(ProbeViewerTimeTest, PicturesOfTheVisibleDiagram) {
  Squares();
  TfProbe* Viewer = DrawnViewer(500, 240);
  // Each file holds the form its name says; a name whose form Qt cannot write gets PNG.
  for (const auto& [Name, Form] : {std::pair{"diagram.png", "png"}, {"diagram.svg", "svg"}, {"diagram.bmp", "bmp"},
                                   {"diagram.xyz", "png"}}) {
    Chosen = Root + "home/" + Name;
    Trigger(Viewer, "ExportPicture1");
    QImageReader Reader(QString::fromStdString(Chosen));
    Reader.setDecideFormatFromContent(true);
    EXPECT_EQ(Reader.size(), QSize(500, 240)) << Name << " " << Reader.errorString().toStdString();
    EXPECT_EQ(Reader.format().toStdString(), Form) << Name;
  }
  const QImage Png(QString::fromStdString(Root + "home/diagram.png"));
  EXPECT_EQ(Png.pixelColor(10, 100), Viewer->ImageP->Bitmap().pixelColor(10, 100));
  EXPECT_EQ(Png, Viewer->ImageP->Bitmap().convertToFormat(Png.format()));
  EXPECT_FALSE(Viewer->ExportPicture(Root + "no/such/folder/diagram.png"));  // reported by the file layer
  EXPECT_FALSE(Reported().isEmpty());
}

// A long save shows the real progress dialog; cancelled, it leaves the old file whole.
TEST_F(ProbeViewerTimeTest, ACancelledSaveLeavesTheOldFileWhole) {
  PerformanceFrequency = 1000000;
  Records(std::vector<TStat>(4 * ProbeProgressRecords, TStat{5, {0, 1, 0, 1}}));
  TfProbe* Viewer = DrawnViewer(300, 220);
  Chosen = Root + "home/old.txt";
  Put(Chosen, "the old content");
  bool Cancelled = false;
  QTimer::singleShot(0, [&] {
    auto* Dialog = Viewer->findChild<QProgressDialog*>("ProgressDialog");
    ASSERT_NE(Dialog, nullptr);
    Dialog->cancel();
    Cancelled = true;
  });
  Trigger(Viewer, "SaveAs1");
  EXPECT_TRUE(Cancelled);
  EXPECT_EQ(Read(Chosen), "the old content");
  EXPECT_EQ(Viewer->findChild<QProgressDialog*>("ProgressDialog"), nullptr);  // gone with the work
  Trigger(Viewer, "SaveAs1");  // not cancelled: written whole
  const std::string Written = Read(Chosen);
  EXPECT_EQ(std::count(Written.begin(), Written.end(), '\n'), 7 + 4 * ProbeProgressRecords);
}

// At the window's least height the bands are too low for a count under each name: it stands
// beside the name, clear of the next line's name.
TEST_F(ProbeViewerTimeTest, CountsStayInTheirOwnBandAtTheLeastHeight) {
  Squares();
  ChangeCounts[0] = 88;
  TfProbe* Viewer = DrawnViewer(303, 150);  // bands 17 pixels high
  const QImage& Picture = Viewer->ImageP->Bitmap();
  int Red = 0, RedBelow = 0;
  for (int X = 0; X < 32; ++X)
    for (int Y = 0; Y < 60; ++Y) {
      const QColor C = Picture.pixelColor(X, Y);
      const bool IsRed = C.red() > 200 && C.green() < 100 && C.blue() < 100;
      (Y < 17 ? Red : RedBelow) += IsRed;
    }
  EXPECT_GT(Red, 0);
  EXPECT_EQ(RedBelow, 0);
}
// On the time axis a band of changes can lie under the line names once the view is scrolled: the
// names and counts keep the face behind them.
TEST_F(ProbeViewerTimeTest, NamesStayReadableOverABandOfChanges) {
  PerformanceFrequency = 1000000;
  std::vector<TStat> List;
  for (int i = 0; i < 4000; ++i) List.push_back({i, {uint8_t(i % 2), uint8_t(i % 2), uint8_t(i % 2), uint8_t(i % 2)}});
  Records(List);
  ChangeCounts[3] = 3999;
  TfProbe* Viewer = DrawnViewer(600, 220);
  Viewer->SetTimeAxis(true);
  Viewer->ZoomAt(300, 1);  // the records now reach the left edge, all of it a band
  Viewer->ImagePFill();
  const QImage& Picture = Viewer->ImageP->Bitmap();
  const QColor Face = Viewer->palette().color(QPalette::Button);
  const int Top = Viewer->Layout().RowOfLevel(1, 3) + 3, TextHeight = Viewer->fontMetrics().height();
  int FaceInName = 0, BandAfterName = 0;
  for (int Y = Top; Y < Top + TextHeight; ++Y) {
    for (int X = 3; X < 20; ++X) FaceInName += Picture.pixelColor(X, Y) == Face;
    BandAfterName += Picture.pixelColor(100, Y) == CtsBlue;
  }
  EXPECT_GT(FaceInName, 0);  // the name is on the face, not lost in the band
  EXPECT_EQ(BandAfterName, TextHeight);  // and the band goes on beside it
  ProbeTimeAxis = false;
}

// The keys and the menu zoom about the middle of the plot, in both modes.
TEST_F(ProbeViewerTimeTest, ZoomInAndOutAboutTheMiddle) {
  ShortRecording();
  TfProbe* Viewer = DrawnViewer(396, 220);
  Trigger(Viewer, "ZoomIn1");
  EXPECT_EQ(ProbeZoom, 24);
  Trigger(Viewer, "ZoomOut1");
  EXPECT_EQ(ProbeZoom, 20);
  Viewer->SetTimeAxis(true);
  Viewer->ImagePFill();
  Trigger(Viewer, "ZoomIn1");
  EXPECT_NEAR(Viewer->Axis.Scale, 1.189207115002721066, 1e-9);
  EXPECT_NEAR(double(Viewer->Axis.TicksAtX(182)), 150, 1e-9);  // the middle stays
  Trigger(Viewer, "ZoomOut1");
  EXPECT_DOUBLE_EQ(Viewer->Axis.Scale, 1);
  EXPECT_TRUE(Viewer->ZoomIn1->shortcuts().contains(QKeySequence("Ctrl+=")));
  ProbeTimeAxis = false;
}

}  // namespace
