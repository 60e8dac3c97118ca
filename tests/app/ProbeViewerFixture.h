#pragma once
// The probe viewer of a main window with its paths in a fresh folder tree, and helpers to give it
// records and to look at its picture.

#include <QAction>
#include <QImage>

#include "PathsWindowFixture.h"
#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"
#include "frame/InputInteger.h"
#include "instruments/Probe.h"
#include "clock/Clock.h"

const QColor DcdRed(255, 0, 0), RiGreen(190, 255, 0);

struct ProbeViewerTest : TPathsWindowFixture {
  ProbeViewerTest() : SavedFrequency(PerformanceFrequency) {
    ClearProbeRecords();
    ProbeZoom = DefaultProbeZoom;
  }
  ~ProbeViewerTest() override {
    SetInputIntegerRunner(nullptr);
    Main.reset();  // the viewer goes with the main window
    ClearProbeRecords();
    ProbeZoom = DefaultProbeZoom;
    PerformanceFrequency = SavedFrequency;
  }
  TfProbe* OpenViewer() {
    QTest::mouseClick(Button("ButtonView"), Qt::LeftButton);
    return Main->Probe->fProbe;
  }
  // A viewer drawn at W x H, not shown: the view keeps the size it is given.
  TfProbe* DrawnViewer(int W, int H) {
    TfProbe* Viewer = OpenViewer();
    Viewer->hide();
    Viewer->ImageP->resize(W, H);
    Viewer->ImagePFill();
    return Viewer;
  }
  static void Records(std::vector<TStat> List) {
    ClearProbeRecords();
    ProbeRecords = std::move(List);
    ProbeRecordCount = int32_t(ProbeRecords.size());
  }
  // The pixels of colour Color in column X from row Top to Bottom.
  static int CountIn(const QImage& Picture, int X, int Top, int Bottom, const QColor& Color) {
    int Count = 0;
    for (int Y = Top; Y <= Bottom; ++Y) Count += Picture.pixelColor(X, Y) == Color;
    return Count;
  }
  void Trigger(TfProbe* Viewer, const char* Action) { Viewer->findChild<QAction*>(Action)->trigger(); }
  int64_t SavedFrequency;
};
