/*
 * Draws the probe's records in ImageP through its fill callback, either as a column per record at
 * a zoom in pixels or on the time axis Axis, and turns presses, releases and wheel turns on the
 * diagram into cursors, scrolling and zooming through an event filter. Every menu handler goes
 * through ErrorsToBox, and Open and Close do nothing while a capture runs. After either of them,
 * RecordsChanged clears the cursors, resets Axis.Scale and redraws. In column mode the content
 * width is counted in scroll steps, so the offset passes through pixels whenever the step changes.
 * Options come from MainIni in FormCreate and go back to it from the destructor.
 */
#include "tabparts/ProbeViewer.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <climits>
#include <cmath>

#include "controls/DBevel.h"
#include "controls/DImage.h"
#include "controls/WindowFont.h"
#include "frame/ErrorBox.h"
#include "frame/FileDialog.h"
#include "services/Files.h"
#include "frame/InputInteger.h"
#include "instruments/Probe.h"
#include "instruments/ProbeCycle.h"
#include "instruments/ProbeFile.h"
#include "numeric/DParser.h"
#include "options/DIniFile.h"
#include "bindings/RWControls.h"

namespace {
// The window's first place and client size; the menu bar's height is added to the client height at
// the resize below.
constexpr int FirstLeft = 232, FirstTop = 99, FirstClientWidth = 303, FirstClientHeight = 221, MinHeight = 192;
constexpr double WheelZoomFactor = 1.189207115002721066;  // 2^(1/4), as the picture views zoom
// Save As offers all three kinds, while OpenDialog1 offers only data files.
const std::string ProbeFilter =
    AnyFilesFilter({"dat", "txt", "vcd"}, {"Data Files", "Text, one line per record", "Value Change Dump"});
}  // namespace

// CreateMenu must run before FormCreate, because ViewerOptions checks TimeAxis1, which the menu
// creates.
TfProbe::TfProbe(QWidget* Owner) : QMainWindow(Owner, Qt::Window) {
  setObjectName("fProbe");
  setWindowTitle("Probe");
  setFont(WindowFont());
  QPalette Face = palette();
  Face.setColor(QPalette::Window, Face.color(QPalette::Button));
  setPalette(Face);
  CreateMenu();

  PanelP = new QFrame(this);
  PanelP->setObjectName("PanelP");
  PanelP->setFrameStyle(QFrame::NoFrame);
  setCentralWidget(PanelP);
  Bevel1 = new TDBevel(PanelP);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFixedHeight(2);
  ImageP = new TDImage(PanelP);
  ImageP->setObjectName("ImageP");
  ImageP->SetDisplayMode(dmCustom);  // all drawing is ImagePFill's
  ImageP->setFocusPolicy(Qt::ClickFocus);  // not a tab stop; the keys scroll once clicked
  // ImagePFill draws the whole picture each time ImageP fills, so Invalidate is all a change of
  // view needs.
  ImageP->OnFill = [this](TDImage&) { ImagePFill(); };
  ImageP->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ImageP, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    // The x of the right click is kept on the menu, so Cursor A or B is placed where the menu
    // opened, not where the mouse is when the item is chosen.
    CursorMenu->setProperty("cursorX", At.x());
    CursorMenu->popup(ImageP->mapToGlobal(At));
  });
  // MouseEvent sees ImageP's presses, releases and wheel turns before ImageP does.
  ImageP->installEventFilter(this);
  auto* Layout = new QVBoxLayout(PanelP);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Bevel1);
  Layout->addWidget(ImageP, 1);

  StatusReadout = new QStatusBar(this);
  StatusReadout->setObjectName("StatusReadout");
  StatusReadout->setSizeGripEnabled(false);
  LabelReadout = new QLabel(StatusReadout);  // a widget, not a message: menu hints do not wipe it
  LabelReadout->setObjectName("LabelReadout");
  LabelReadout->setTextInteractionFlags(Qt::TextSelectableByMouse);
  StatusReadout->addWidget(LabelReadout);
  LabelCycle = new QLabel(StatusReadout);
  LabelCycle->setObjectName("LabelCycle");
  LabelCycle->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelCycle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long text must not widen the window
  StatusReadout->addWidget(LabelCycle, 1);
  // ShowReadout shows it once a cursor gives a readout.
  StatusReadout->hide();
  setStatusBar(StatusReadout);

  setMinimumHeight(MinHeight);
  resize(FirstClientWidth, FirstClientHeight + menuBar()->sizeHint().height());
  move(FirstLeft, FirstTop);
  FormCreate();
}

TfProbe::~TfProbe() { FormDestroy(); }

void TfProbe::CreateMenu() {
  // Every action made here goes through ErrorsToBox; this is how the EConvertError that Open1Click
  // rethrows reaches the user.
  const auto Add = [this](QMenu* Menu, const char* Name, const char* Caption, void (TfProbe::*Handler)()) {
    QAction* Item = Menu->addAction(Caption, this, ErrorsToBox([this, Handler] { (this->*Handler)(); }));
    Item->setObjectName(Name);
    return Item;
  };
  File1 = menuBar()->addMenu("File");
  File1->setObjectName("File1");
  Open1 = Add(File1, "Open1", "Open...", &TfProbe::Open1Click);
  SaveAs1 = Add(File1, "SaveAs1", "Save As...", &TfProbe::SaveAs1Click);
  ExportPicture1 = Add(File1, "ExportPicture1", "Export Picture...", &TfProbe::ExportPicture1Click);
  Close1 = Add(File1, "Close1", "Close", &TfProbe::Close1Click);
  Zoom1 = menuBar()->addMenu("Zoom");
  Zoom1->setObjectName("Zoom1");
  Fit1 = Add(Zoom1, "Fit1", "Fit", &TfProbe::Fit1Click);
  Select1 = Add(Zoom1, "Select1", "Select", &TfProbe::Select1Click);
  Zoom1->addSeparator();
  // The checked state comes in as On; this action does not go through ErrorsToBox.
  TimeAxis1 = Zoom1->addAction("Time Axis", this, [this](bool On) { SetTimeAxis(On); });
  TimeAxis1->setObjectName("TimeAxis1");
  TimeAxis1->setCheckable(true);
  TimeAxis1->setShortcut(QKeySequence("Ctrl+T"));
  ZoomFit1 = Add(Zoom1, "ZoomFit1", "Zoom to Fit", &TfProbe::ZoomFit1Click);
  ZoomFit1->setShortcut(QKeySequence("Ctrl+0"));
  ZoomCursors1 = Add(Zoom1, "ZoomCursors1", "Zoom to Cursors", &TfProbe::ZoomCursors1Click);
  ZoomCursors1->setShortcut(QKeySequence("Ctrl+K"));
  ZoomIn1 = Zoom1->addAction("Zoom In", this, [this] { ZoomInMiddle(1); });
  ZoomIn1->setObjectName("ZoomIn1");
  ZoomIn1->setShortcuts(QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence("Ctrl+="));  // + unshifted
  ZoomOut1 = Zoom1->addAction("Zoom Out", this, [this] { ZoomInMiddle(-1); });
  ZoomOut1->setObjectName("ZoomOut1");
  ZoomOut1->setShortcuts(QKeySequence::ZoomOut);
  CreateGoMenu();

  CursorMenu = new QMenu(this);
  CursorMenu->setObjectName("CursorMenu");
  // Reads the x that the context menu request stored on CursorMenu.
  const auto AtMenu = [this] { return CursorMenu->property("cursorX").toInt(); };
  CursorA1 = CursorMenu->addAction("Cursor &A Here", this, [this, AtMenu] { PlaceCursor(false, AtMenu()); });
  CursorA1->setObjectName("CursorA1");
  CursorB1 = CursorMenu->addAction("Cursor &B Here", this, [this, AtMenu] { PlaceCursor(true, AtMenu()); });
  CursorB1->setObjectName("CursorB1");
  ClearCursors1 = CursorMenu->addAction("&Clear Cursors", this, [this] { ClearCursors(); });
  ClearCursors1->setObjectName("ClearCursors1");
  for (QMenu* Menu : {File1, Zoom1, Go1, CursorMenu}) Menu->setFont(font());  // pop-ups do not take it by themselves
  // ProbeRunning can change while the window stays open, so Open and Close are checked again each
  // time the File menu opens.
  connect(File1, &QMenu::aboutToShow, this, &TfProbe::UpdateFileCommands);
  connect(Zoom1, &QMenu::aboutToShow, this, [this] {
    Select1->setEnabled(!ProbeTimeAxis);  // a column width means nothing on a time axis
    ZoomCursors1->setEnabled(Cursors.Both());
  });
  UpdateFileCommands();
}

void TfProbe::UpdateFileCommands() {
  Open1->setEnabled(!ProbeRunning);
  Close1->setEnabled(!ProbeRunning);
}

void TfProbe::FormCreate() {
  OpenDialog1 = CreateFileDialog(this, "OpenDialog1", false, AnyFilesFilter({"dat"}, {"Data Files"}));  // what Open reads
  SaveDialog1 = CreateFileDialog(this, "SaveDialog1", true, ProbeFilter);
  ExportDialog1 = CreateFileDialog(this, "ExportDialog1", true, AnyFilesFilter({"png", "svg"}, {"PNG Pictures", "SVG Drawings"}));
  ViewerOptions(false);
}

void TfProbe::FormDestroy() { ViewerOptions(true); }

// A single routine reads (Save false) and writes (Save true) the same keys. When reading without
// MainIni, ProbeFileName keeps DefaultProbeFileName and the zoom and axis keep their current
// values.
void TfProbe::ViewerOptions(bool Save) {
  if (!Save) ProbeFileName = DefaultProbeFileName();
  if (MainIni) {
    RWFormPos(*MainIni, this, Save);
    ProbeZoom = MainIni->RWSGF("Probe", "Zoom", ProbeZoom, DefaultProbeZoom, Save);
    ProbeTimeAxis = MainIni->RWBGF("Probe", "TimeAxis", ProbeTimeAxis, false, Save);
    MainIni->RWFileName("Probe", "FileName", ProbeFileName, Save);
  }
  ProbeZoom = UsableProbeZoom(ProbeZoom);  // a stored 0 or less would stall the columns
  if (!Save) {
    TimeAxis1->setChecked(ProbeTimeAxis);
    Axis.Scale = 0;  // fitted at the first picture
  }
}

// ---- File menu

void TfProbe::SaveAs1Click() {
  // A cancelled dialog saves nothing; the stored name is expanded only for the file call.
  if (!ExecuteFileDialog(*SaveDialog1, ProbeFileName)) return;
  SaveProbeFile(ExpandDir(ProbeFileName), ProgressDialog("Saving the recording..."));
}

void TfProbe::Open1Click() {
  if (ProbeRunning) return;  // the capture would go on into the file's records
  if (!ExecuteFileDialog(*OpenDialog1, ProbeFileName)) return;
  // The recording held so far stays when the file cannot be read: a wrong or damaged file must
  // not cost a capture. The view and the cursors stay on it until the file is read.
  const std::string FileName = ExpandDir(ProbeFileName);
  // Only EConvertError is caught here, and it is thrown again with the file's name in front; any
  // other exception passes through unchanged to ErrorsToBox.
  try {
    if (!LoadProbeFile(FileName, ProgressDialog("Opening the recording..."))) return;  // reported why, or cancelled
  } catch (const EConvertError& Error) {
    throw EConvertError("The recording '" + FileName + "' was not opened: its record count is refused.\n" +
                        Error.what());
  }
  // Reached only after a successful load, so a failed or cancelled open keeps the view and the
  // cursors.
  RecordsChanged();
}

void TfProbe::Close1Click() {
  if (ProbeRunning) return;  // the capture would go on from the emptied store
  ClearProbeRecords();  // capacity 0, no records, no changes counted
  RecordsChanged();
}

void TfProbe::RecordsChanged() {
  Cursors.Clear();  // they measured records that are gone
  Axis.Scale = 0;   // a new recording is shown whole
  ShowReadout();
  Redraw();
  if (OnRecordsChanged) OnRecordsChanged();
}

// ---- Zoom menu

void TfProbe::Fit1Click() {
  // On the time axis, Fit means fitting the whole recording; in columns it goes back to
  // DefaultProbeZoom.
  if (ProbeTimeAxis) return ZoomFit1Click();
  SetProbeZoom(DefaultProbeZoom);
}

void TfProbe::Select1Click() {
  if (ProbeTimeAxis) return;
  // SetProbeZoom serves both as InputInteger's callback and as the receiver of its result.
  SetProbeZoom(InputInteger(this, "Zoom", ProbeZoom, MinProbeZoom, DefaultProbeZoom, MaxProbeZoom,
                            [this](int32_t Z) { SetProbeZoom(Z); }));
}

void TfProbe::SetProbeZoom(int32_t Z) {
  ProbeZoom = UsableProbeZoom(Z);
  Redraw();
}

// The offset is read in pixels before the step changes. For example, step 4 at offset 100 is 400
// pixels, and under a new step of 8 ScrollToPixels gives offset 50.
void TfProbe::UpdateContentWidth() {
  if (ProbeTimeAxis) return UpdateTimeAxis();
  const int32_t Z = UsableProbeZoom(ProbeZoom);
  const int Step = TProbeLayout::ScrollStep(ProbeRecordCount, Z);
  const int64_t Pixels = OffsetPixels();
  const bool NewStep = Step != ImageP->ScrollStepX();
  ImageP->SetScrollStepX(Step);
  ImageP->SetUserArea({0, 0, TProbeLayout::ContentSteps(ProbeRecordCount, Z), 0});  // brings the offset within
  if (NewStep) ScrollToPixels(Pixels);  // the same place in the new steps
}

// The product is taken in 64 bits because a large offset times the step could overflow int.
int64_t TfProbe::OffsetPixels() const { return int64_t(ImageP->OfsX()) * ImageP->ScrollStepX(); }

void TfProbe::ScrollToPixels(int64_t X) {
  // Integer division rounds toward zero (399 pixels at step 8 gives 49). Negative pixels, which
  // ZoomAt can produce near the left end, clamp to offset 0.
  ImageP->ScrollTo(int(std::clamp<int64_t>(X / ImageP->ScrollStepX(), 0, INT_MAX)), 0);
}

void TfProbe::Redraw() {
  UpdateContentWidth();
  ImageP->Invalidate();
}

// Takes the size, zoom, offset and record count as they are at the call, so it must be taken again
// after any scroll or zoom.
TProbeLayout TfProbe::Layout() const {
  TProbeLayout Layout;
  Layout.W = ImageP->width();
  Layout.H = ImageP->height();
  Layout.Z = UsableProbeZoom(ProbeZoom);
  Layout.O = OffsetPixels();
  Layout.N = ProbeRecordCount;
  return Layout;
}

// ---- cursors and mouse

void TfProbe::PlaceCursor(bool B, int X) {
  // The time axis snaps through Axis and the columns through the layout, both within
  // CursorSnapPixels (4). The other cursor is kept.
  const TProbeLayout View = Layout();
  if (View.N <= 0) return;
  (B ? Cursors.B : Cursors.A) =
      ProbeTimeAxis ? Axis.CursorPlace(X, CursorSnapPixels) : View.CursorPlace(X, CursorSnapPixels);
  (B ? Cursors.HasB : Cursors.HasA) = true;
  ShowReadout();
  ImageP->Invalidate();
}

void TfProbe::ClearCursors() {
  Cursors.Clear();
  ShowReadout();
  ImageP->Invalidate();
}

void TfProbe::ShowReadout() {
  ShowCycle();
  // The readout uses the window locale's decimal separator.
  const QString Readout = QString::fromStdString(Cursors.Readout(locale().decimalPoint().toStdString()));
  setWindowTitle(Readout.isEmpty() ? "Probe" : "Probe - " + Readout);
  // The title of a narrow window cuts the readout; the status line keeps it whole.
  if (Readout == LabelReadout->text() && StatusReadout->isHidden() == Readout.isEmpty()) return;
  LabelReadout->setText(Readout);
  // Hidden while no cursor gives a readout, so the status line takes no room.
  StatusReadout->setHidden(Readout.isEmpty());
}

void TfProbe::ShowCycle() {
  // Measured once for each place of cursor A: a line that seldom changes is searched far.
  const std::string Separator = locale().decimalPoint().toStdString();
  // Only a cursor A on a whole record is measured. A at 12.5 gives an empty key and an empty
  // label, while A at 12.0 with 500 records starting at time 3000 and separator "." gives the key
  // "12/500/3000.".
  const bool OnRecord = Cursors.HasA && Cursors.A == std::floor(Cursors.A);
  const std::string Key = OnRecord ? std::to_string(int64_t(Cursors.A)) + "/" + std::to_string(ProbeRecordCount) + "/" +
                                         std::to_string(ProbeRecordCount > 0 ? ProbeRecords[0].Tim : 0) + Separator
                                   : "";
  // Any change of A, the record count, the first record's time or the separator measures again.
  if (Key == FCycleKey) return;
  FCycleKey = Key;
  LabelCycle->setText(OnRecord ? QString::fromStdString(CycleReadout(int32_t(Cursors.A), Separator)) : QString());
  LabelCycle->setToolTip(LabelCycle->text());  // whole where the window cuts it
}

void TfProbe::ZoomAt(int X, int Steps) {
  if (Steps == 0) return;
  if (ProbeTimeAxis) {
    // UpdateTimeAxis first brings Axis in step with any scroll the user made; a negative Steps
    // gives a factor below 1.
    UpdateTimeAxis();
    Axis.ZoomAbout(X, std::pow(WheelZoomFactor, Steps));
    SyncTimeScrollBar();
    ImageP->Invalidate();
    return;
  }
  const double Factor = std::pow(WheelZoomFactor, std::abs(Steps));
  int32_t Z = ProbeZoom;
  // With Z at 10 and one step in, 11.89 rounds to 12. With Z at 2, 2.38 rounds back to 2, so the
  // line below makes it 3.
  int32_t Next = int32_t(std::lround(Steps > 0 ? Z * Factor : Z / Factor));
  if (Next == Z) Next += Steps > 0 ? 1 : -1;  // small zooms move by at least a pixel
  Next = std::clamp(Next, MinProbeZoom, MaxProbeZoom);
  if (Next == Z || (Next < Z) != (Steps < 0)) return;  // a stored zoom beyond the range only narrows
  // The place under X is taken from the old layout, before the zoom changes it.
  const double Place = Layout().PlaceAtX(X);
  SetProbeZoom(Next);
  // Puts that place back under X. With margin m, place 50, new zoom 12 and X at 100, the offset
  // becomes m+600-100 pixels.
  ScrollToPixels(std::llround(TProbeLayout::LeftMargin + Place * Next - X));
}

void TfProbe::ZoomInMiddle(int Steps) {
  // A view narrower than both margins zooms about the left margin.
  const int Plot = ImageP->width() - TProbeLayout::LeftMargin - TProbeLayout::RightMargin;
  ZoomAt(TProbeLayout::LeftMargin + std::max(Plot, 0) / 2, Steps);
}

bool TfProbe::eventFilter(QObject* Watched, QEvent* Event) {
  // True stops ImageP from seeing the event; presses and releases return false, so ImageP still
  // handles them, for example for hand scrolling.
  if (Watched == ImageP && MouseEvent(Event)) return true;
  return QMainWindow::eventFilter(Watched, Event);
}

// A click places cursor A, a Shift+click cursor B; a drag (Shift: hand scrolling) places none.
// Ctrl+wheel zooms about the mouse; the wheel scrolls along the time axis, by pages with Shift.
bool TfProbe::MouseEvent(QEvent* Event) {
  switch (Event->type()) {
    case QEvent::MouseButtonPress: {
      auto* Mouse = static_cast<QMouseEvent*>(Event);
      const QPoint At = Mouse->position().toPoint();
      // Presses that are not left presses in the scroll area above NowMaxHeight never become
      // clicks.
      FPressed = Mouse->button() == Qt::LeftButton && ImageP->HitTest(At.x(), At.y()) == mwScroll &&
                 At.y() < ImageP->NowMaxHeight;
      FPress = At;
      // A drag that moved the offset is therefore not taken as a click.
      FPressOfsX = ImageP->OfsX();
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* Mouse = static_cast<QMouseEvent*>(Event);
      const QPoint At = Mouse->position().toPoint();
      // The move is measured as a Manhattan distance: 3 right and 2 down is 5, more than 4, so no
      // cursor is placed.
      const bool Click = FPressed && Mouse->button() == Qt::LeftButton && ImageP->OfsX() == FPressOfsX &&
                         (At - FPress).manhattanLength() <= CursorSnapPixels;
      FPressed = false;
      // Shift places B; without Shift, A is placed.
      if (Click) PlaceCursor(Mouse->modifiers() & Qt::ShiftModifier, At.x());
      return false;
    }
    case QEvent::Wheel: {
      auto* Wheel = static_cast<QWheelEvent*>(Event);
      // The vertical turn is used when there is one, else the horizontal.
      const int Turn = Wheel->angleDelta().y() != 0 ? Wheel->angleDelta().y() : Wheel->angleDelta().x();
      const Qt::KeyboardModifiers Keys = Wheel->modifiers();
      // Other key combinations, such as Alt or Ctrl+Shift, are left to ImageP.
      if (Keys != Qt::NoModifier && Keys != Qt::ControlModifier && Keys != Qt::ShiftModifier) return false;
      // A part notch gathered under other keys is dropped, so half a scroll never adds to a zoom.
      if (Keys != FWheelKeys) FWheelRest = 0;
      FWheelKeys = Keys;
      // Each event counts for at most 100 notches. If a notch were 120 units, rests of 60 and then
      // 90 would make 150, acting on one notch and keeping 30; division toward zero keeps the sign
      // of the rest.
      FWheelRest += std::clamp(Turn, -100 * TDImage::WheelNotch, 100 * TDImage::WheelNotch);
      const int Notches = FWheelRest / TDImage::WheelNotch;
      FWheelRest -= Notches * TDImage::WheelNotch;
      // A zero Notches makes ZoomAt return. The minus signs below scroll toward the end for a
      // wheel turned toward the user.
      if (Keys == Qt::ControlModifier)
        ZoomAt(int(Wheel->position().x()), Notches);
      else if (ProbeTimeAxis)  // the time axis scrolls by pixels, whatever steps its scroll bar takes
        ScrollTimeBy(-int64_t(Notches) * (Keys == Qt::ShiftModifier ? Axis.PlotWidth()
                                                                     : TDImage::LineStep * QApplication::wheelScrollLines()));
      else if (Keys == Qt::ShiftModifier)
        ImageP->PageScrollH(-Notches);
      else
        ImageP->LineScrollH(-Notches * QApplication::wheelScrollLines());
      // Accepted even with zero notches, so ImageP never scrolls by the wheel itself.
      Wheel->accept();
      return true;
    }
    default: return false;
  }
}
