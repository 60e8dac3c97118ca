#pragma once
// The probe viewer: a window of its own that draws the probe's records as a timing diagram,
// scrolls and zooms it, measures between two cursors, and saves, opens and empties recordings.
// It keeps no copy of the records: every fill draws the store as it is.

#include <QMainWindow>
#include <functional>
#include <vector>

#include "instruments/ProbeFile.h"
#include "instruments/ProbeTimeAxis.h"
#include "instruments/ProbeView.h"

class QAction;
class QActionGroup;
class QPainter;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class TDBevel;
class TDImage;

class TfProbe : public QMainWindow {
  Q_OBJECT
public:
  explicit TfProbe(QWidget* Owner);
  ~TfProbe() override;

  static constexpr int CursorSnapPixels = 4;

  QMenu* File1;
  QAction *Open1, *SaveAs1, *ExportPicture1, *Close1;
  QMenu* Zoom1;
  QAction *Fit1, *Select1, *TimeAxis1, *ZoomFit1, *ZoomCursors1, *ZoomIn1, *ZoomOut1;
  QMenu* Go1;
  QAction *GoToTime1, *FirstRecord1, *LastRecord1, *NextEdge1, *PreviousEdge1;
  QAction* EdgeLines[4];  // whose changes the edge search finds
  QActionGroup* EdgeLineGroup;
  QMenu* CursorMenu;  // the diagram's context menu
  QAction *CursorA1, *CursorB1, *ClearCursors1;
  QFileDialog *OpenDialog1, *SaveDialog1, *ExportDialog1;
  QFrame* PanelP;
  TDBevel* Bevel1;
  TDImage* ImageP;
  TProbeCursors Cursors;
  QStatusBar* StatusReadout;  // shown while a cursor is set
  QLabel* LabelReadout;       // the cursors' readout in full
  QLabel* LabelCycle;         // period, frequency and duty of the lines changing at cursor A
  // The time axis as the view shows it (time mode).
  TProbeTimeAxis Axis;
  int EdgeLine = 3;  // CTS
  std::string ExportFileName;  // the stored name of the last picture exported
  // Called after Close and Open changed the records, for the owner's displays of them.
  std::function<void()> OnRecordsChanged;

  void FormCreate();
  void FormDestroy();
  void ViewerOptions(bool Save);
  void Open1Click();
  void SaveAs1Click();
  void Close1Click();
  void Fit1Click();
  void Select1Click();
  void SetProbeZoom(int32_t Z);
  void ImagePFill();
  // Draws the diagram at the view's size onto any device (the view, an exported picture).
  void DrawDiagram(QPainter& Painter);
  void ExportPicture1Click();
  // Writes the visible diagram as a PNG or SVG picture (by the extension); false when it could
  // not be written (reported).
  bool ExportPicture(const std::string& FileName);

  // The time axis (true) or a column per record, and the zooms of the time axis.
  void SetTimeAxis(bool On);
  void ZoomFit1Click();
  void ZoomCursors1Click();
  // Cursor A to a time, record or change, brought into view.
  void GoToTime1Click();
  void GoToPlace(double Place);
  void FirstRecord1Click();
  void LastRecord1Click();
  void NextEdge1Click();
  void PreviousEdge1Click();
  // Open and Close would change the records under a running capture: they wait for its end.
  void UpdateFileCommands();
  // The records changed outside the viewer (a capture): the view is brought within them and redrawn.
  void Redraw();

  // The geometry of the diagram as the view shows it now.
  TProbeLayout Layout() const;
  // Sets cursor A or B at the view's x (snapped to a record's edge nearby); no records, no cursor.
  void PlaceCursor(bool B, int X);
  void ClearCursors();
  // Changes the zoom by Steps (in or out) keeping the record under the view's x in place.
  void ZoomAt(int X, int Steps);
  // The same about the middle of the plot, for the keys and the menu.
  void ZoomInMiddle(int Steps);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CreateMenu();
  void CreateGoMenu();
  // The time mode's content and offset to the view's scroll bar, and back after the user scrolled it.
  void UpdateTimeAxis();
  void SyncTimeScrollBar();
  void DrawColumns(QPainter& Painter, const TProbeLayout& View);
  void DrawTimeAxis(QPainter& Painter, const TProbeLayout& View);
  void DrawTrace(QPainter& Painter, const TProbeLayout& View, int Line);
  void DrawTimeTrace(QPainter& Painter, const TProbeLayout& View, int Line);
  double CursorX(double Place) const;
  // Long saves and opens show a progress dialog that can cancel them.
  TProbeProgress ProgressDialog(const QString& Text);
  // The place cursor A measures from, else the view's middle.
  double SearchPlace() const;
  // The content width follows the records and the zoom before the view clamps its offset.
  void UpdateContentWidth();
  // The view's offset in content pixels, and scrolling to one (in the view's steps).
  int64_t OffsetPixels() const;
  void ScrollToPixels(int64_t X);
  void ShowReadout();
  void ShowCycle();
  void ScrollTimeBy(int64_t Pixels);
  void RecordsChanged();
  bool MouseEvent(QEvent* Event);

  QPoint FPress;
  int FPressOfsX = 0;
  bool FPressed = false;
  int FWheelRest = 0;  // parts of a notch not acted on yet
  int FAxisOfs = -1;   // the view's offset that shows Axis: another one was scrolled to by the user
  std::string FCycleKey;  // what the cycle readout was measured on
  std::vector<uint8_t> FTimeColumns;  // the levels in each pixel column of the time axis
  Qt::KeyboardModifiers FWheelKeys;
};
