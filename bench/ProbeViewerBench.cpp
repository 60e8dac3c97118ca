// Filling the probe viewer at 1000 x 300 pixels, scrolled to the middle of recordings of a
// thousand, a million and ten million records, in both modes side by side: a fill draws only
// what is visible, so its time should not grow with the recording. Three zooms each: the
// default (columns 20 pixels wide; on the time axis the same records in view), the whole
// recording (columns 1 pixel wide, the most in view; the time axis fitted) and the finest
// (columns 100 pixels wide; one counter tick 16 pixels wide).

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "BenchTiming.h"
#include "ProbeRecording.h"
#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"

namespace {
enum TZoom { zDefault, zWhole, zFinest };
const char* const ZoomNames[] = {"default", "whole", "finest"};

double ColumnFill(TfProbe& Viewer, int32_t Count, TZoom Zoom) {
  Viewer.SetTimeAxis(false);
  const int32_t Z = Zoom == zDefault ? DefaultProbeZoom : Zoom == zWhole ? MinProbeZoom : MaxProbeZoom;
  Viewer.SetProbeZoom(Z);
  Viewer.ImagePFill();
  Viewer.ImageP->ScrollTo(Viewer.ImageP->MaxOfsX / 2, 0);
  return 1000 / RatePerSecond([&] { Viewer.ImagePFill(); }, 0.5);
}

double TimeFill(TfProbe& Viewer, int32_t Count, TZoom Zoom) {
  Viewer.SetTimeAxis(true);
  Viewer.ImagePFill();  // fitted
  const long double Span = RecordingTicks();
  if (Zoom == zDefault)  // the records that 20-pixel columns show
    Viewer.Axis.Scale = double(DefaultProbeZoom * Count / Span);
  if (Zoom == zFinest) Viewer.Axis.Scale = TProbeTimeAxis::FinestScale;
  Viewer.Axis.Clamp();
  Viewer.Axis.CentreOn(Span / 2);
  Viewer.ImagePFill();
  return 1000 / RatePerSecond([&] { Viewer.ImagePFill(); }, 0.5);
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  PerformanceFrequency = 1000000000;
  TfProbe Viewer(nullptr);
  Viewer.ImageP->resize(1000, 300);
  PrintMachineLoad();
  std::printf("%-10s %-8s %16s %16s\n", "records", "zoom", "columns ms/fill", "time ms/fill");
  for (int32_t Count : {1000, 1000000, 10000000}) {
    FillProbeRecords(Count);
    // The time axis indexes a new recording once, at its first picture.
    Viewer.SetTimeAxis(true);
    const auto Start = std::chrono::steady_clock::now();
    Viewer.ImagePFill();
    const double FirstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    for (TZoom Zoom : {zDefault, zWhole, zFinest})
      std::printf("%-10d %-8s %16.3f %16.3f\n", Count, ZoomNames[Zoom], ColumnFill(Viewer, Count, Zoom),
                  TimeFill(Viewer, Count, Zoom));
    std::printf("%-10d first time-axis picture with its index: %.1f ms\n", Count, FirstMs);
  }
  PrintMachineLoad();
  return 0;
}
