// Filling the probe viewer at 1000 x 300 pixels, scrolled to the middle of recordings of a
// thousand, a million and ten million records: the fill draws only the visible columns, so its
// time should not grow with the recording. Column widths 20 (the default) and 1 (the most
// columns in view).

#include <QApplication>
#include <cstdio>

#include "BenchTiming.h"
#include "ProbeRecording.h"
#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"


int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  PerformanceFrequency = 1000000000;
  TfProbe Viewer(nullptr);
  Viewer.ImageP->resize(1000, 300);
  std::printf("%-10s %5s %14s %10s %12s\n", "records", "zoom", "first shown", "fills/s", "ms per fill");
  for (int32_t Count : {1000, 1000000, 10000000}) {
    FillProbeRecords(Count);
    for (int32_t Zoom : {20, 1}) {
      Viewer.SetProbeZoom(Zoom);
      Viewer.ImagePFill();
      Viewer.ImageP->ScrollTo((TProbeLayout::ContentWidth(Count, Zoom) - 1000) / 2, 0);
      const double Rate = RatePerSecond([&] { Viewer.ImagePFill(); });
      std::printf("%-10d %5d %14.0f %10.0f %12.3f\n", Count, Zoom, Viewer.Layout().PlaceAtX(0), Rate, 1000 / Rate);
    }
  }
  return 0;
}
