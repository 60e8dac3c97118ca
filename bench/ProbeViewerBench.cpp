// Filling the probe viewer at 1000 x 300 pixels, scrolled to the middle of recordings of a
// thousand, a million and ten million records: the fill draws only the visible columns, so its
// time should not grow with the recording. Column widths 20 (the default) and 1 (the most
// columns in view).

#include <QApplication>
#include <cstdio>

#include "BenchTiming.h"
#include "app/ProbeViewer.h"
#include "controls/DImage.h"
#include "instruments/Probe.h"

namespace {
void Record(int32_t Count) {
  ClearProbeRecords();
  ProbeRecords.resize(size_t(Count));
  int64_t Time = 0;
  for (int32_t i = 0; i < Count; ++i) {
    Time += 500 + int64_t(i) * 7919 % 20000;
    ProbeRecords[size_t(i)] = {Time, {uint8_t(i & 1), uint8_t(i >> 1 & 1), uint8_t(i >> 2 & 1), uint8_t(i >> 3 & 1)}};
  }
  ProbeRecordCount = Count;
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  PerformanceFrequency = 1000000000;
  TfProbe Viewer(nullptr);
  Viewer.ImageP->resize(1000, 300);
  std::printf("%-10s %5s %14s %10s %12s\n", "records", "zoom", "first shown", "fills/s", "ms per fill");
  for (int32_t Count : {1000, 1000000, 10000000}) {
    Record(Count);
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
