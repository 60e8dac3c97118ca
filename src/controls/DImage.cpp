/*
 * Shows a caller's QImage zoomed and scrolled in a TDWinControl back buffer, with self-drawn
 * scroll bars, hit testing, hand scrolling, wheel zoom and a zoom popup menu. UpdateScrollState
 * derives the content size, which bars show, the offset limits and the slider bounds from the user
 * area, zoom and control size. HitTest, drawing and the mouse handlers all read those fields, so
 * the scroll state is computed again after every change of zoom, offset or area. Fill refits the
 * zoom to the display mode, clamps the offsets, works out the visible source and destination
 * rectangles, draws the picture, lets OnFill draw over it and then draws the bars. The picture is
 * drawn only after CreateZoom has set EnableZoom. Horizontal scrolling moves in whole steps of
 * FStepX pixels, vertical scrolling in pixels.
 */
#include "controls/DImage.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "services/Msg.h"
#include "clock/Clock.h"

namespace {
constexpr double ZoomOutLimit = 0.00390625;  // "Zoom Out" is offered above 1:256
constexpr uint32_t RepeatFirstDelayMs = 400;
constexpr uint32_t RepeatDelayMs = 40;
constexpr uint32_t RepeatPollMs = 5;  // how long the repeat sleeps between looks at the messages

// Saturates at the int limits, then truncates; NaN fails the first test and gives the int minimum,
// so no out-of-range cast happens.
int Clamp32(double X) {
  if (!(X > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (X >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(X);
}
// nearbyint rounds in the current mode (to nearest, ties to even by default) before saturating:
// 2.5 gives 2, and -1e12 gives the int minimum.
int Round32(double X) { return Clamp32(std::nearbyint(X)); }
// A zoom every conversion can divide by: zero, negative and undefined zooms are taken as 1.
double SoundZoom(double X) { return X > 0 ? std::clamp(X, TDImage::ZoomMin, TDImage::ZoomMax) : 1; }
// Division rounded half away from zero.
int RoundDivision(int64_t A, int64_t B) { return B == 0 ? 0 : int((A >= 0) == (B > 0) ? (A + B / 2) / B : (A - B / 2) / B); }

// Captions by item index. CreateZoom, UpdateZoomMenu and ZoomMenuClick all address items by these
// indices, so inserting an entry in the middle shifts every index they use.
const char* const ZoomCaptions[] = {"Zoom In", "Zoom Out", "1:2",    "1:1",    "2:1",   "Fit Image",      "Fit Width",
                                    "Fit Height", "Zoom To...", "Center", "Grate", "Grate Color...", "Copy"};

// The object name is the caption's letters and digits, e.g. "Fit Image" gives "FitImage"; N goes
// before a leading digit, so "1:2" gives "N12". The first two items get fixed names.
QString ItemName(int Item) {
  if (Item == 0) return "InZoom";
  if (Item == 1) return "OutZoom";
  QString Name;
  for (QChar c : QString(ZoomCaptions[Item]))
    if (c.isLetterOrNumber()) Name += c;
  return Name[0].isDigit() ? "N" + Name : Name;
}

// A small dialog that stays on top, does not block and applies every change at once.
QDialog* LiveDialog(QWidget* Owner, const QString& Caption) {
  // Qt::Tool keeps it a small window over its owner, and WA_DeleteOnClose frees it on close, so
  // callers keep no pointer to it.
  auto* Dialog = new QDialog(Owner, Qt::Tool | Qt::WindowStaysOnTopHint);
  Dialog->setAttribute(Qt::WA_DeleteOnClose);
  Dialog->setWindowTitle(Caption);
  return Dialog;
}
}  // namespace

// Both bars take the style's scroll-bar thickness. Mouse tracking delivers moves without a button
// held, which hot tracking and the cursor shape need.
TDImage::TDImage(QWidget* Parent) : TDWinControl(Parent) {
  ScrollBarVWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  ScrollBarHHeight = ScrollBarVWidth;
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  ActualZoom = FZoom = 1;
}

// The control deletes neither picture: FUserBitmap is the caller's, and SmallerBitmap points at it
// or at FCache.
TDImage::~TDImage() {
  SmallerBitmap = nullptr;
  FUserBitmap = nullptr;
}

// ---- properties

void TDImage::SetZoom(double X) {
  // Unlike ZoomTo, this keeps the offsets as they are and does not call OnZoomChange. The display
  // mode is left unchanged, so the next Fill refits the zoom unless the mode is dmCustom.
  X = SoundZoom(X);
  if (X == FZoom) return;
  FZoom = ActualZoom = X;
  UpdateScrollState();
  Repaint();
  UpdateZoomMenu();
}

void TDImage::SetDisplayMode(TDisplayMode Mode) {
  if (Mode == FDisplayMode) return;
  FDisplayMode = Mode;
  ApplyDisplayMode();
  UpdateZoomMenu();
  Repaint();
}

void TDImage::SetHotTrack(bool On) {
  FHotTrack = On;
  Repaint();
}

void TDImage::SetUserArea(const TUserArea& Area) {
  // The scroll state is updated first, so that OffsetRange clamps against the new area's limits. A
  // second update is needed only when the clamp moved an offset, so the sliders match it.
  if (Area == FUserArea) return;
  FUserArea = Area;
  UpdateScrollState();
  const QPoint Clamped = OffsetRange(FOfsX, FOfsY);
  if (Clamped == GetOffset()) return;
  FOfsX = Clamped.x();
  FOfsY = Clamped.y();
  UpdateScrollState();
}

void TDImage::SetScrollStepX(int Pixels) {
  // There is at least one pixel per step, since FStepX is a divisor in StepsForPixelsX and in hand
  // scrolling.
  Pixels = std::max(1, Pixels);
  if (Pixels == FStepX) return;
  FStepX = Pixels;
  UpdateScrollState();
  Repaint();
}

void TDImage::SetUserBitmap(const QImage* Picture) {
  if (Picture == FUserBitmap) return;
  FUserBitmap = Picture;
  // The scaled cache belongs to the old picture, so it is dropped. Only the pointer is kept, so
  // the picture must outlive its use here.
  FCache = QImage();
  Repaint();
}

// Call this after changing the set picture's pixels in place. PrepareVisiblePart rebuilds the
// cache only when it is empty or of another size, so an edit that keeps the size would still show
// the old scaled copy.
void TDImage::UserBitmapChanged() {
  FCache = QImage();
  Repaint();
}

// ---- geometry

void TDImage::UpdateScrollState() {
  // HType and VType are 1 for a shown bar and 0 for none. HType 2 is a passing state: the width
  // fits only if no vertical bar takes v pixels, and the vertical test below settles it.
  const int W = width(), H = height(), v = ScrollBarVWidth, h = ScrollBarHHeight;
  UserWidth2 = FUserArea.Right - FUserArea.Left + 1;
  UserHeight2 = FUserArea.Bottom - FUserArea.Top + 1;
  UserWidth = Round32(UserWidth2 * FZoom);
  UserHeight = Round32(UserHeight2 * FZoom);
  const int64_t UserPixelsX = int64_t(UserWidth) * FStepX;
  HType = W < UserPixelsX ? 1 : W - v < UserPixelsX ? 2 : 0;
  // Worked case with FStepX 1, W = H = 100 and v = h = 17. Content 90 by 50 gives HType 2, then
  // VType 0 and HType 0. Content 90 by 95 reaches the middle branch, and both bars stay hidden
  // because each fits once the other is absent.
  if (H < UserHeight) {
    VType = 1;
    if (HType == 2) HType = 1;
  } else if (H - h < UserHeight) {
    if (HType == 0) VType = 0;
    else if (HType == 2) HType = VType = 0;
    else VType = 1;
  } else {
    VType = 0;
    if (HType == 2) HType = 0;
  }
  NowMaxWidth = W - VType * v;
  NowMaxHeight = H - HType * h;
  // MaxOfsX counts steps and MaxOfsY pixels. Either is negative when the content is smaller than
  // the view, and OffsetRange then pins that offset at 0.
  MaxOfsX = UserWidth - ViewStepsX();
  MaxOfsY = UserHeight - NowMaxHeight;

  // The bars' parts, also the basis of hit testing.
  ScrollBarHWidth = 0;
  // The bar is laid out only when shown and longer than its two arrow boxes; otherwise a zero
  // width keeps HitTest and DrawScrollBars off it. The slider is the view's share of the track, at
  // least half a bar thick. With NowMaxWidth 200, v 17 and 400 content pixels, the track is 166
  // and the slider 83, and its start moves over 83 pixels as FOfsX goes from 0 to MaxOfsX.
  if (UserWidth > 0 && HType == 1 && 2 * h < NowMaxWidth) {
    ScrollBarHWidth = NowMaxWidth;
    const int Track = NowMaxWidth - 2 * v;
    const int Slider = std::max<int>(int(int64_t(NowMaxWidth) * Track / UserPixelsX), h / 2);
    SliderHX1 = v + RoundDivision(int64_t(Track - Slider) * FOfsX, std::max(1, MaxOfsX));
    SliderHX2 = SliderHX1 + Slider - 1;
  }
  ScrollBarVHeight = 0;
  if (UserHeight > 0 && VType == 1 && 2 * v < NowMaxHeight) {
    ScrollBarVHeight = NowMaxHeight;
    const int Track = NowMaxHeight - 2 * h;
    const int Slider = std::max<int>(int(int64_t(NowMaxHeight) * Track / UserHeight), v / 2);
    // Same layout as the horizontal bar, but the position is truncated rather than rounded.
    SliderVY1 = h + int(int64_t(Track - Slider) * FOfsY / std::max(1, UserHeight - NowMaxHeight));
    SliderVY2 = SliderVY1 + Slider - 1;
  }
}

// Uses the limits of the last UpdateScrollState, so after a change of size, zoom or area the
// scroll state must be updated before clamping.
QPoint TDImage::OffsetRange(int X, int Y) const {
  // The lower bound wins when the content is smaller than the view.
  return {std::max(0, std::min(X, UserWidth - ViewStepsX())), std::max(0, std::min(Y, UserHeight - NowMaxHeight))};
}

// Does nothing when the clamped offset equals the current one, so scrolling at an end neither
// recomputes the state nor repaints.
void TDImage::ScrollTo(int X, int Y) {
  const QPoint Clamped = OffsetRange(X, Y);
  if (Clamped.x() == FOfsX && Clamped.y() == FOfsY) return;
  FOfsX = Clamped.x();
  FOfsY = Clamped.y();
  UpdateScrollState();
  Repaint();
}

// Scrolls the least distance that brings a rectangle, given in offset coordinates, into view. With
// the view at 0..99 and a rect of 150..160, ToStart is 150 and ToEnd is 61, so the view moves to
// 61..160. A rect that lies inside or covers the view leaves that axis unchanged.
void TDImage::OffsetOnRect(const QRect& Content) {
  auto Move = [](int Start, int End, int ViewStart, int ViewSize) {
    const int ViewEnd = ViewStart + ViewSize - 1;
    const bool Inside = Start >= ViewStart && End <= ViewEnd;
    const bool Covers = Start <= ViewStart && End >= ViewEnd;
    if (Inside || Covers) return 0;
    const int ToStart = Start - ViewStart, ToEnd = End - ViewEnd;
    return std::abs(ToStart) < std::abs(ToEnd) ? ToStart : ToEnd;
  };
  ScrollTo(FOfsX + Move(Content.left(), Content.right(), FOfsX, NowMaxWidth),
           FOfsY + Move(Content.top(), Content.bottom(), FOfsY, NowMaxHeight));
}

// Converts user-area coordinates to control pixels at the actual zoom, rounded; SToL is the
// inverse and is not rounded. With Left 0, zoom 2 and FOfsX 5, GetPosX(10) gives 15.
int TDImage::GetPosX(double X) const { return Round32((X - FUserArea.Left) * ActualZoom - FOfsX); }
int TDImage::GetPosY(double Y) const { return Round32((Y - FUserArea.Top) * ActualZoom - FOfsY); }
QPointF TDImage::GetFloPoint(double X, double Y) const {
  return {(X - FUserArea.Left) * ActualZoom - FOfsX, (Y - FUserArea.Top) * ActualZoom - FOfsY};
}
QPointF TDImage::SToL(QPointF Point) const {
  return {(Point.x() + FOfsX) / ActualZoom + FUserArea.Left, (Point.y() + FOfsY) / ActualZoom + FUserArea.Top};
}

// A page is a whole view. A line is LineStep pixels, which horizontally are converted to steps.
void TDImage::PageScrollV(int N) { ScrollTo(FOfsX, FOfsY + N * NowMaxHeight); }
void TDImage::PageScrollH(int N) { ScrollByX(int64_t(N) * std::max(1, ViewStepsX())); }
void TDImage::LineScrollV(int N) { ScrollTo(FOfsX, FOfsY + N * LineStep); }
void TDImage::LineScrollH(int N) { ScrollByX(int64_t(N) * StepsForPixelsX(LineStep)); }
void TDImage::CursorDownUp(int N) { LineScrollV(N); }

// Rounds half away from zero but never lets a nonzero move vanish. With FStepX 8, 3 pixels round
// to 0 steps and give 1; 12 pixels give (12 + 4) / 8 = 2.
int TDImage::StepsForPixelsX(int64_t Pixels) const {
  const int64_t Steps = RoundDivision(Pixels, FStepX);
  if (Steps == 0 && Pixels != 0) return Pixels > 0 ? 1 : -1;
  return int(Steps);
}

void TDImage::ScrollByX(int64_t Steps) {
  // Adds in 64 bits and clamps to 0..int max, so a large step count cannot overflow the int
  // offset; ScrollTo then clamps to MaxOfsX.
  ScrollTo(int(std::clamp<int64_t>(FOfsX + Steps, 0, std::numeric_limits<int>::max())), FOfsY);
}
void TDImage::ScrollHome() { ScrollTo(FOfsX, 0); }
void TDImage::ScrollEnd() { ScrollTo(FOfsX, MaxOfsY); }

// Fills first when needed, then copies the whole back buffer as drawn, scroll bars included.
void TDImage::ToClipboard() {
  if (NeedFill()) Fill();
  QApplication::clipboard()->setImage(Bitmap());
}

// Maps a control point to a bar part using the slider bounds from UpdateScrollState. A point on
// the content, or outside the control, gives mwScroll.
TMouseAction TDImage::HitTest(int X, int Y) const {
  const int W = width(), H = height(), v = ScrollBarVWidth, h = ScrollBarHHeight;
  if (X < 0 || Y < 0 || X >= W || Y >= H) return mwScroll;
  TMouseAction Region = mwScroll;
  // VD parts lie above the slider (top arrow, then track) and VU parts below it. A
  // ScrollBarVHeight of 0, which marks a bar too short for its boxes, is never hit.
  if (VType && X >= W - v && ScrollBarVHeight > 0) {
    if (Y < h) Region = mwScrollVD;
    else if (Y < SliderVY1) Region = mwScrollVD2;
    else if (Y <= SliderVY2) Region = mwScrollV;
    else if (Y < ScrollBarVHeight - h) Region = mwScrollVU2;
    else if (Y < ScrollBarVHeight) Region = mwScrollVU;
  }
  if (HType && Y >= H - h && ScrollBarHWidth > 0) {
    if (X < v) Region = mwScrollHD;
    else if (X < SliderHX1) Region = mwScrollHD2;
    else if (X <= SliderHX2) Region = mwScrollH;
    else if (X < ScrollBarHWidth - v) Region = mwScrollHU2;
    else if (X < ScrollBarHWidth) Region = mwScrollHU;
  }
  return Region;
}

// ---- zoom

void TDImage::ZoomTo(double X) {
  X = SoundZoom(X);
  // A zero FZoom would divide by zero in the centring below.
  if (FZoom == 0) FZoom = 1;
  if (X == FZoom) return;
  // Keeps the content at the view's centre in place. Going from zoom 1 to 2 with FOfsX 0 and
  // NowMaxWidth 200 gives 2 * (0 + 100) / 1 - 100 = 100.
  FOfsX = Clamp32(std::nearbyint(X * (FOfsX + NowMaxWidth / 2.0) / FZoom - NowMaxWidth / 2.0));
  FOfsY = Clamp32(std::nearbyint(X * (FOfsY + NowMaxHeight / 2.0) / FZoom - NowMaxHeight / 2.0));
  FZoom = ActualZoom = X;
  // The first update sets the limits for the new zoom, the clamp uses them, and the second update
  // places the sliders at the clamped offsets.
  UpdateScrollState();
  const QPoint Clamped = OffsetRange(FOfsX, FOfsY);
  FOfsX = Clamped.x();
  FOfsY = Clamped.y();
  UpdateScrollState();
  UpdateZoomMenu();
  if (OnZoomChange) OnZoomChange(*this);
}

// Returns 0 for dmCustom or an area without size, which callers take as "leave the zoom". Fit
// Image uses the whole control, ignoring the bars; Fit Width and Fit Height use the space beside
// the current bars. A 400×300 area in a 200×200 control fits at min(200/300, 200/400) = 0.5.
double TDImage::FittingZoom(TDisplayMode Mode) const {
  switch (Mode) {
    case dmFitImage:
      if (UserWidth2 > 0 && UserHeight2 > 0) return std::min(double(height()) / UserHeight2, double(width()) / UserWidth2);
      break;
    case dmFitWidth:
      if (UserWidth2 != 0) return double(NowMaxWidth) / UserWidth2;
      break;
    case dmFitHeight:
      if (UserHeight2 != 0) return double(NowMaxHeight) / UserHeight2;
      break;
    case dmCustom: break;
  }
  return 0;
}

void TDImage::FitImage() {
  if (const double Fit = FittingZoom(dmFitImage)) ZoomTo(Fit);
  Repaint();
}

void TDImage::ApplyDisplayMode() {
  // The new zoom may show or hide a scroll bar, which changes the view the width or height is
  // fitted to: fit again, a few times at most.
  for (int Pass = 0; Pass < 3; ++Pass) {
    const double Before = FZoom, Fit = FittingZoom(FDisplayMode);
    if (Fit) ZoomTo(Fit);
    // Stops as soon as a pass leaves the zoom as it was.
    if (FZoom == Before) break;
  }
}

// Builds the 13 items in ZoomCaptions order and sets EnableZoom, which Fill needs before it
// prepares and draws the picture. When Mirror is given, it gets a parallel copy of every item,
// kept in step by UpdateZoomMenu through the shared index.
void TDImage::CreateZoom(QMenu* Mirror) {
  ZoomPopup = new QMenu(this);
  // Shortcuts go to items 0, 1 and 3; the empty entry leaves item 2 without one.
  const QKeySequence Shortcuts[] = {QKeySequence("Ctrl+I"), QKeySequence("Ctrl+U"), {}, QKeySequence("Ctrl+Q")};
  for (int Item = 0; Item < 13; ++Item) {
    if (Item == 2 || Item == 9) ZoomPopup->addSeparator();
    QAction* Action = ZoomPopup->addAction(ZoomCaptions[Item]);
    Action->setObjectName(ItemName(Item));
    Action->setData(Item);
    if (Item < 4 && !Shortcuts[Item].isEmpty()) Action->setShortcut(Shortcuts[Item]);
    // Items 2 to 10 show a check mark, except Zoom To..., which opens a dialog.
    Action->setCheckable(Item >= 2 && Item <= 10 && Item != 8);
    connect(Action, &QAction::triggered, this, [this, Item] { ZoomMenuClick(Item); });
    ZoomItems.append(Action);
    addAction(Action);  // the shortcuts work while the control has the focus
    Action->setShortcutContext(Qt::WidgetShortcut);
  }
  if (Mirror) {
    FMirror = Mirror;
    for (int Item = 0; Item < 13; ++Item) {
      if (Item == 2 || Item == 9) Mirror->addSeparator();
      QAction* Copy = Mirror->addAction(ZoomCaptions[Item]);
      Copy->setCheckable(ZoomItems[Item]->isCheckable());
      connect(Copy, &QAction::triggered, this, [this, Item] { ZoomMenuClick(Item); });
      FMirrorItems.append(Copy);
    }
  }
  EnableZoom = true;
  UpdateZoomMenu();
}

// Does nothing before CreateZoom. The fixed zooms are compared exactly, so 1:1 is checked at
// exactly 1 and not at 0.999.
void TDImage::UpdateZoomMenu() {
  if (ZoomItems.isEmpty()) return;
  ZoomItems[9]->setChecked(Center);
  ZoomItems[10]->setChecked(Grate);
  ZoomItems[0]->setEnabled(FZoom < ZoomMax);
  ZoomItems[1]->setEnabled(FZoom > ZoomOutLimit);
  const double Fixed[] = {0.5, 1, 2};
  for (int i = 0; i < 3; ++i) {
    ZoomItems[2 + i]->setChecked(FZoom == Fixed[i]);
    ZoomItems[2 + i]->setEnabled(FZoom != Fixed[i]);
  }
  ZoomItems[5]->setChecked(FDisplayMode == dmFitImage);
  ZoomItems[6]->setChecked(FDisplayMode == dmFitWidth);
  ZoomItems[7]->setChecked(FDisplayMode == dmFitHeight);
  // Each mirror item takes its text, check, enabled and visible state from the item at the same
  // index.
  for (qsizetype i = 0; i < FMirrorItems.size(); ++i) {
    FMirrorItems[i]->setText(ZoomItems[i]->text());
    FMirrorItems[i]->setChecked(ZoomItems[i]->isChecked());
    FMirrorItems[i]->setEnabled(ZoomItems[i]->isEnabled());
    FMirrorItems[i]->setVisible(ZoomItems[i]->isVisible());
  }
}

void TDImage::ZoomMenuClick(int Item) {
  // dmCustom is set before zooming, because the next Fill's ApplyDisplayMode gets 0 from
  // FittingZoom for that mode and so does not fit the zoom back.
  const auto Custom = [this](double X) {
    FDisplayMode = dmCustom;
    ZoomTo(X);
  };
  switch (Item) {
    // ZoomTo clamps doubling and halving to ZoomMin..ZoomMax through SoundZoom.
    case 0: Custom(FZoom * 2); break;
    case 1: Custom(FZoom / 2); break;
    case 2: Custom(0.5); break;
    case 3: Custom(1); break;
    case 4: Custom(2); break;
    case 5:
    case 6:
    case 7: {
      const TDisplayMode Mode = Item == 5 ? dmFitImage : Item == 6 ? dmFitWidth : dmFitHeight;
      FDisplayMode = Mode;
      const double Fit = FittingZoom(Mode);
      // Fit Image always applies. Fit Width and Fit Height zoom at once only with a picture set,
      // but the mode is kept in every case, so a later Fill fits it.
      if (Fit && (Mode == dmFitImage || FUserBitmap)) ZoomTo(Fit);
      break;
    }
    case 8: {
      FDisplayMode = dmCustom;
      // The zoom is rounded to thousandths, so the spin box, which counts thousandths from 1 to
      // 256000, shows the zoom in use. Every change of its value zooms at once.
      FZoom = ActualZoom = SoundZoom(std::nearbyint(FZoom * 1000) / 1000);
      QDialog* Dialog = LiveDialog(this, "Zoom To (×1000)");
      auto* Value = new QSpinBox(Dialog);
      Value->setRange(1, 256000);
      Value->setValue(std::max(1, Round32(FZoom * 1000)));
      (new QHBoxLayout(Dialog))->addWidget(Value);
      connect(Value, &QSpinBox::valueChanged, this, [this](int V) {
        ZoomTo(V / 1000.0);
        Repaint();
      });
      Dialog->show();
      break;
    }
    case 9: Center = !Center; break;
    // Grate switches the pixel grid drawn by DrawUserBitmap.
    case 10: Grate = !Grate; break;
    case 11: {
      auto* Dialog = new QColorDialog(GrateColor, this);
      Dialog->setWindowTitle("Grate Color");
      Dialog->setOption(QColorDialog::DontUseNativeDialog);
      Dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
      Dialog->setAttribute(Qt::WA_DeleteOnClose);
      // Every colour picked in the dialog repaints the grid at once, and closing the dialog does
      // not undo it.
      connect(Dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& Colour) {
        GrateColor = Colour;
        Repaint();
      });
      Dialog->show();
      break;
    }
    case 12: ToClipboard(); break;
    // An unknown item changes nothing and skips the menu update and repaint.
    default: return;
  }
  UpdateZoomMenu();
  Repaint();
}

// ---- drawing

void TDImage::PrepareVisiblePart(double Z, double PX, double PY) {
  // Sets the source rectangle SX, SY, SW, SH and the destination DX, DY, DW, DH for drawing at
  // zoom Z. PX and PY are the view's top-left in zoomed pixels. Above zoom 1 the source is the
  // picture, read from the pixel under the top-left corner. Below zoom 1 the source is FCache, the
  // whole picture scaled to its zoomed size, so source and destination sizes match.
  const int W = width(), H = height();
  const int w = FUserBitmap->width(), h = FUserBitmap->height();
  DX = DY = 0;
  // This replaces UserWidth and UserHeight with the picture's zoomed size; Fill recomputes them
  // from the area afterwards.
  UserWidth = Round32(w * Z);
  UserHeight = Round32(h * Z);
  if (Z > 1) {
    // Whole picture pixels: the destination starts left of and above the control.
    DX = -Round32(Z * (PX / Z - std::floor(PX / Z)));
    DY = -Round32(Z * (PY / Z - std::floor(PY / Z)));
  }
  // The source size is rounded up so the partial pixel at the right and bottom edges is included;
  // DW and DH are that size scaled back.
  SW = int(std::ceil(W / Z - DX));
  SH = int(std::ceil(H / Z - DY));
  DW = Round32(Z * SW);
  DH = Round32(Z * SH);
  if (Z > 1) {
    SX = int(std::trunc(PX / Z));
    SY = int(std::trunc(PY / Z));
  } else {
    SX = int(PX);
    SY = int(PY);
  }
  // At zoom 1 and above the original is drawn directly, so any cache is freed.
  if (Z >= 1) {
    FCache = QImage();
    return;
  }
  // The cache is rebuilt only when it is missing or of another size. FastTransformation keeps hard
  // pixel edges.
  if (FCache.isNull() || FCache.size() != QSize(UserWidth, UserHeight)) {
    FCache = FUserBitmap->scaled(std::max(1, UserWidth), std::max(1, UserHeight), Qt::IgnoreAspectRatio,
                                 Qt::FastTransformation);
    ++CacheBuilds;
  }
  // Cache pixels map one to one onto the control.
  SW = DW;
  SH = DH;
}

void TDImage::DrawUserBitmap() {
  // Nothing is drawn until Fill has set SmallerBitmap.
  if (!FUserBitmap || !SmallerBitmap) return;
  QPainter Painter(&Bitmap());
  const QRect Destination(DX, DY, DW, DH);
  // Parts of the destination beyond the picture keep the Mid fill. Smoothing is off so zoomed
  // pixels stay square blocks.
  Painter.fillRect(Destination, palette().color(QPalette::Mid));
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Painter.drawImage(Destination, *SmallerBitmap, QRect(SX, SY, SW, SH));
  // The grate is drawn only at zoom 3 and above, where each cell is at least three pixels wide.
  if (!Grate || ActualZoom < 3 || SW <= 0 || SH <= 0) return;
  Painter.setPen(GrateColor);
  const double CellW = double(DW) / SW, CellH = double(DH) / SH;
  const int StepW = std::max(1, Round32(CellW)), StepH = std::max(1, Round32(CellH));
  // Lines start at the first cell border at or right of the control's edge. With StepW 4 and FOfsX
  // 10 that is (4 - 2) % 4 = 2. Further lines follow every CellW pixels while inside both the
  // content and the control.
  for (double X = (StepW - FOfsX % StepW) % StepW; X < UserWidth && X < width(); X += CellW)
    Painter.drawLine(QPointF(X, 0), QPointF(X, std::min(UserHeight, height()) - 1));
  for (double Y = (StepH - FOfsY % StepH) % StepH; Y < UserHeight && Y < height(); Y += CellH)
    Painter.drawLine(QPointF(0, Y), QPointF(std::min(UserWidth, width()) - 1, Y));
}

// Paints the bars from the layout UpdateScrollState left. Tracks come first, then the arrow boxes
// and the slider over them. A part is dark while pressed and lighter while hot under hot tracking.
// A bar of length 0 is not drawn.
void TDImage::DrawScrollBars() {
  QPainter Painter(&Bitmap());
  const QPalette& Pal = palette();
  const int W = width(), H = height(), v = ScrollBarVWidth, h = ScrollBarHHeight;
  const auto Hot = [this](TMouseAction Region) { return FHotTrack && MouseWhere == Region; };
  auto Box = [&](const QRect& Area, TMouseAction Region, bool Horizontal, bool TowardsStart) {
    const bool Pressed = MouseAction == Region;
    Painter.fillRect(Area, Pressed ? Pal.color(QPalette::Dark) : Hot(Region) ? Pal.color(QPalette::Midlight) : Pal.color(QPalette::Button));
    Painter.setPen(Pal.color(QPalette::Dark));
    Painter.setBrush(Qt::NoBrush);  // the frame only: the previous arrow's brush would fill the box
    Painter.drawRect(Area.adjusted(0, 0, -1, -1));
    const QPointF C = QRectF(Area).center();
    const double S = std::min(Area.width(), Area.height()) / 4.0;
    QPolygonF Arrow;
    // TowardsStart points the tip left or up, for the HD and VD boxes.
    if (Horizontal)
      Arrow << QPointF(C.x() + (TowardsStart ? -S : S), C.y()) << QPointF(C.x() + (TowardsStart ? S : -S), C.y() - S)
            << QPointF(C.x() + (TowardsStart ? S : -S), C.y() + S);
    else
      Arrow << QPointF(C.x(), C.y() + (TowardsStart ? -S : S)) << QPointF(C.x() - S, C.y() + (TowardsStart ? S : -S))
            << QPointF(C.x() + S, C.y() + (TowardsStart ? S : -S));
    Painter.setPen(Pal.color(QPalette::ButtonText));
    Painter.setBrush(Pal.color(QPalette::ButtonText));
    Painter.drawPolygon(Arrow);
  };
  auto Slider = [&](const QRect& Area, TMouseAction Region, bool Horizontal) {
    QLinearGradient Face(Area.topLeft(), Horizontal ? Area.bottomLeft() : Area.topRight());
    const QColor Colour = MouseAction == Region ? Pal.color(QPalette::Dark) : Hot(Region) ? Pal.color(QPalette::Light) : Pal.color(QPalette::Button);
    Face.setColorAt(0, Colour.lighter(115));
    Face.setColorAt(1, Colour.darker(110));
    Painter.fillRect(Area, Face);
    Painter.setPen(Pal.color(QPalette::Shadow));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(Area.adjusted(0, 0, -1, -1));
    const QPoint C = Area.center();
    for (int i = -1; i <= 1; ++i)  // three grip marks
      if (Horizontal)
        Painter.drawLine(C.x() + 3 * i, C.y() - 2, C.x() + 3 * i, C.y() + 2);
      else
        Painter.drawLine(C.x() - 2, C.y() + 3 * i, C.x() + 2, C.y() + 3 * i);
  };
  auto Track = [&](const QRect& Area, TMouseAction Region) {
    Painter.fillRect(Area, MouseAction == Region ? Pal.color(QPalette::Highlight) : Pal.color(QPalette::Window).darker(108));
  };
  if (ScrollBarHWidth > 0) {
    const int Y = H - h;
    Track(QRect(v, Y, SliderHX1 - v, h), mwScrollHD2);
    Track(QRect(SliderHX2 + 1, Y, ScrollBarHWidth - v - SliderHX2 - 1, h), mwScrollHU2);
    Box(QRect(0, Y, v, h), mwScrollHD, true, true);
    Box(QRect(ScrollBarHWidth - v, Y, v, h), mwScrollHU, true, false);
    Slider(QRect(SliderHX1, Y, SliderHX2 - SliderHX1 + 1, h), mwScrollH, true);
  }
  if (ScrollBarVHeight > 0) {
    const int X = W - v;
    Track(QRect(X, h, v, SliderVY1 - h), mwScrollVD2);
    Track(QRect(X, SliderVY2 + 1, v, ScrollBarVHeight - h - SliderVY2 - 1), mwScrollVU2);
    Box(QRect(X, 0, v, h), mwScrollVD, false, true);
    Box(QRect(X, ScrollBarVHeight - h, v, h), mwScrollVU, false, false);
    Slider(QRect(X, SliderVY1, v, SliderVY2 - SliderVY1 + 1), mwScrollV, false);
  }
  if (ScrollBarHWidth > 0 && ScrollBarVHeight > 0) Painter.fillRect(QRect(W - v, H - h, v, h), Pal.color(QPalette::Window));
}

void TDImage::Fill() {
  TDWinControl::Fill();  // a picture drawn into the back buffer from outside stays
  // The zoom first (the size may have changed since the last fill): the visible part prepared
  // below is drawn at it.
  UpdateScrollState();
  // The zoom is refitted on every fill, so a resize keeps a Fit mode fitted; in dmCustom this
  // changes nothing.
  ApplyDisplayMode();
  // Clamped after the refit, since the new zoom and bars change the limits.
  const QPoint Clamped = OffsetRange(FOfsX, FOfsY);
  FOfsX = Clamped.x();
  FOfsY = Clamped.y();
  if (EnableZoom) {
    SX = SY = SW = SH = DX = DY = DW = DH = 0;
    if (FUserBitmap) {
      // PX and PY are the area's left and top in zoomed pixels plus the offsets: the zoomed
      // picture pixel at the control's top-left.
      PrepareVisiblePart(FZoom, std::floor(FUserArea.Left * FZoom) + FOfsX, std::floor(FUserArea.Top * FZoom) + FOfsY);
      SmallerBitmap = FCache.isNull() ? FUserBitmap : &FCache;
    }
  }
  DrawUserBitmap();
  if (OnFill) {
    try {
      OnFill(*this);
    } catch (const std::exception& Error) {
      ReportException(Error, "TDImage");  // reported, and the fill goes on
    }
  }
  // Computed again because PrepareVisiblePart replaced UserWidth and UserHeight with the picture's
  // size; the bars are laid out from the area.
  UpdateScrollState();
  DrawScrollBars();
}

// ---- mouse and keys

bool TDImage::CanHandScroll() const {
  // Needs HandScroll on or Shift held, and room to scroll on at least one axis.
  return (HandScroll || (QApplication::keyboardModifiers() & Qt::ShiftModifier)) && (MaxOfsX >= 1 || MaxOfsY >= 1);
}

void TDImage::UpdateCursor() {
  // A running action decides the cursor before the part under the mouse. Bar parts show the arrow;
  // hand scrolling shows an open hand, or a closed one while the left button is down; the content
  // shows AreaCursor.
  const TMouseAction Where = MouseAction != mwNone ? MouseAction : MouseWhere;
  if (Where >= mwScrollH) setCursor(Qt::ArrowCursor);
  else if (CanHandScroll()) setCursor(MouseL ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
  else setCursor(AreaCursor);
}

// Runs a nested event loop for a held arrow box or track and returns only when the repeat ends.
void TDImage::AutoRepeat(TMouseAction Region) {
  MouseAction = Region;
  // Handlers run between the steps may destroy the control; a hide, a lost focus or the release
  // end the repeat by clearing MouseAction.
  const QPointer<TDImage> Alive(this);
  const bool Horizontal = Region >= mwScrollHD && Region <= mwScrollHU2;
  const bool Page = Region == mwScrollHD2 || Region == mwScrollHU2 || Region == mwScrollVD2 || Region == mwScrollVU2;
  const bool Back = Region == mwScrollHD || Region == mwScrollHD2 || Region == mwScrollVD || Region == mwScrollVD2;
  // The loop also ends when the part under the press point changes, so paging towards the press
  // point stops once the slider reaches it.
  for (int Step = 0; MouseAction == Region && HitTest(FPress.x(), FPress.y()) == Region; ++Step) {
    const int Direction = Back ? -1 : 1;
    if (Horizontal && Page)
      PageScrollH(Direction);
    else if (Horizontal)
      LineScrollH(Direction);
    else
      ScrollTo(FOfsX, FOfsY + (Page ? NowMaxHeight : LineStep) * Direction);
    // Updated and repainted even when ScrollTo moved nothing, so the pressed part shows dark from
    // the first step.
    UpdateScrollState();
    Repaint();
    // The first step at once, the second after 400 ms, then one every 40 ms.
    const uint32_t Delay = Step == 0 ? RepeatFirstDelayMs : RepeatDelayMs, Start = TickCount();
    // Events are processed between short sleeps, so a release, hide or focus loss ends the wait
    // early.
    for (uint32_t Waited = 0; MouseAction == Region && Waited < Delay; Waited = TickCount() - Start) {
      QApplication::processEvents();
      if (!Alive) return;
      SleepMs(std::min(Delay - Waited, RepeatPollMs));
    }
  }
  MouseAction = mwNone;
  Repaint();
}

void TDImage::mousePressEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  if (Event->button() == Qt::RightButton) MouseR = true;
  if (Event->button() == Qt::MiddleButton) MouseM = true;
  // Other buttons only record their state; focus and bar handling are for the left button.
  if (Event->button() != Qt::LeftButton) {
    UpdateCursor();
    return TDWinControl::mousePressEvent(Event);
  }
  setFocus(Qt::MouseFocusReason);
  FPress = FLast = P;
  FShift = Event->modifiers();
  SmallMovement = false;
  MouseL = true;
  const TMouseAction Region = HitTest(P.x(), P.y());
  const int v = ScrollBarVWidth, h = ScrollBarHHeight;
  const bool Shift = Event->modifiers() & Qt::ShiftModifier;
  // Shift+click on a slider or track jumps: the press position along the track, less the arrow
  // box, sets a proportional offset. With v 17 and NowMaxWidth 217, x 117 gives 100/183 of
  // MaxOfsX.
  if (Shift && (Region == mwScrollH || Region == mwScrollHD2 || Region == mwScrollHU2)) {
    ScrollTo(Round32(double(P.x() - v) * MaxOfsX / std::max(1, NowMaxWidth - 2 * v)), FOfsY);
  } else if (Shift && (Region == mwScrollV || Region == mwScrollVD2 || Region == mwScrollVU2)) {
    ScrollTo(FOfsX, Round32(double(P.y() - h) * MaxOfsY / std::max(1, NowMaxHeight - 2 * h)));
  } else if (Region == mwScroll) {
    // A press on the content starts hand scrolling only when it is allowed; otherwise no action
    // starts.
    if (CanHandScroll()) {
      MouseAction = mwScroll;
      FPressContent = QPoint(FOfsX, P.y() + FOfsY);  // x: the offset, moved by whole steps
    }
  } else if (Region == mwScrollH || Region == mwScrollV) {
    MouseAction = Region;
    // For a slider drag, the offsets at the press are the base that the moves add to.
    BOfsX = FOfsX;
    BOfsY = FOfsY;
    Repaint();
  } else {
    AutoRepeat(Region);
    return;  // no press event for the repeat
  }
  UpdateCursor();
  TDWinControl::mousePressEvent(Event);
}

void TDImage::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  if (P == FLast) return;
  // After a press, moves are dropped until one reaches 8 pixels on either axis, so a shaky click
  // does not scroll; after that every move counts.
  if (!SmallMovement) {
    if (std::abs(P.x() - FLast.x()) < 8 && std::abs(P.y() - FLast.y()) < 8) return;
    SmallMovement = true;
  }
  // While an action runs, the hot part stays as it was, and the cursor waits until the button is
  // up.
  if (MouseAction == mwNone) {
    SetMouseWhere(HitTest(P.x(), P.y()));
    if (!MouseL) UpdateCursor();
  }
  if (EnableZoom && (MouseAction == mwNone || MouseAction == mwScroll)) {  // not on a bar
    UserMouseFlo = SToL(QPointF(P));
    UserMouse = QPoint(Round32(UserMouseFlo.x()), Round32(UserMouseFlo.y()));
  }
  const int v = ScrollBarVWidth, h = ScrollBarHHeight;
  // For a hand scroll, the vertical offset follows the mouse pixel for pixel from the press, and
  // the horizontal one by whole steps. With FStepX 8, a 20-pixel move left adds (20 + 4) / 8 = 3
  // steps.
  if (MouseAction == mwScroll && CanHandScroll())
    ScrollTo(int(std::clamp<int64_t>(FPressContent.x() + int64_t(RoundDivision(FPress.x() - P.x(), FStepX)), 0,
                                     std::numeric_limits<int>::max())),
             FPressContent.y() - P.y());
  else if (MouseAction == mwScrollH)
    ScrollTo(BOfsX + Round32(double(UserWidth) * (P.x() - FPress.x()) / std::max(1, NowMaxWidth - 2 * h)), FOfsY);
  else if (MouseAction == mwScrollV)
    ScrollTo(FOfsX, BOfsY + Round32(double(UserHeight) * (P.y() - FPress.y()) / std::max(1, NowMaxHeight - 2 * v)));
  TDWinControl::mouseMoveEvent(Event);
  FLast = P;
}

void TDImage::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::RightButton) MouseR = false;
  if (Event->button() == Qt::MiddleButton) MouseM = false;
  // Only the left button ends an action. The hot part and the cursor are refreshed for the release
  // point.
  if (Event->button() == Qt::LeftButton) {
    MouseL = false;
    EndMouseAction();
  }
  const QPoint P = Event->position().toPoint();
  SetMouseWhere(HitTest(P.x(), P.y()));
  FShift = Event->modifiers();
  UpdateCursor();
  TDWinControl::mouseReleaseEvent(Event);
}

void TDImage::wheelEvent(QWheelEvent* Event) {
  Event->accept();
  // The vertical turn is used when there is one, otherwise the horizontal turn.
  const int Turn = Event->angleDelta().y() != 0 ? Event->angleDelta().y() : Event->angleDelta().x();
  const int Delta = std::clamp(Turn, -100 * WheelNotch, 100 * WheelNotch);  // no overflow further on
  const Qt::KeyboardModifiers Keys = Event->modifiers();
  // A touchpad or a fine wheel sends parts of a notch; they add up to whole notches (or lines)
  // while the same keys are held.
  if (Keys != FWheelKeys) FWheelRest = 0;
  FWheelKeys = Keys;
  // If WheelNotch is 120, parts of 40, 40 and 40 give 0, 0 and 1. Division truncates towards zero,
  // so a leftover keeps its sign and an opposite turn cancels it.
  const auto Take = [this](int Part) {  // the whole 120ths of what has come together
    FWheelRest += Part;
    const int Whole = FWheelRest / WheelNotch;
    FWheelRest -= Whole * WheelNotch;
    return Whole;
  };
  if ((Keys & Qt::ControlModifier) && EnableZoom && !LockZoom) {
    if (const int Notches = Take(Delta)) {
      FDisplayMode = dmCustom;
      // Each notch multiplies or divides the zoom by WheelZoomFactor. The mode turns custom so
      // Fill does not refit.
      const double Factor = std::pow(WheelZoomFactor, std::abs(Notches));
      ZoomTo(Notches > 0 ? FZoom * Factor : FZoom / Factor);
      Repaint();
    }
    return;
  }  // without zooming, Ctrl+wheel scrolls like the plain wheel
  if (Keys & Qt::AltModifier) return;
  const bool OverHorizontalBar = MouseWhere >= mwScrollH && MouseWhere <= mwScrollHU2;
  if (Keys & Qt::ShiftModifier) {
    // Negated so a turn away from the user (positive delta) scrolls up or left.
    const int Pages = -Take(Delta);
    if (OverHorizontalBar)
      PageScrollH(Pages);
    else
      PageScrollV(Pages);
    return;
  }
  // On the plain wheel, each notch scrolls the system's lines per notch, each LineStep pixels.
  const int Steps = -Take(QApplication::wheelScrollLines() * Delta);
  if (OverHorizontalBar)
    LineScrollH(Steps);
  else
    LineScrollV(Steps);
}

void TDImage::keyPressEvent(QKeyEvent* Event) {
  FShift = Event->modifiers();
  // The cursor is refreshed because Shift alone switches it to a hand when the content can scroll.
  UpdateCursor();
  // Copy is checked before the modifier filter, since it carries Ctrl.
  if (Event->matches(QKeySequence::Copy)) return ToClipboard();
  // Keys with any modifier but the keypad one go to the base class, so Shift+arrows are not
  // handled here while keypad arrows are.
  if (Event->modifiers() & ~Qt::KeypadModifier) return TDWinControl::keyPressEvent(Event);
  switch (Event->key()) {
    case Qt::Key_PageUp: PageScrollV(-1); break;
    case Qt::Key_PageDown: PageScrollV(1); break;
    case Qt::Key_Home: ScrollHome(); break;
    case Qt::Key_End: ScrollEnd(); break;
    case Qt::Key_Left: LineScrollH(-1); break;
    case Qt::Key_Right: LineScrollH(1); break;
    case Qt::Key_Up: LineScrollV(-1); break;
    case Qt::Key_Down: LineScrollV(1); break;
    default: TDWinControl::keyPressEvent(Event);
  }
}

void TDImage::keyReleaseEvent(QKeyEvent* Event) {
  FShift = Event->modifiers();
  UpdateCursor();
  TDWinControl::keyReleaseEvent(Event);
}

void TDImage::enterEvent(QEnterEvent* Event) {
  MouseOn = true;
  const QPoint P = Event->position().toPoint();
  // An entry during a running action leaves the hot part alone.
  if (MouseAction == mwNone) SetMouseWhere(HitTest(P.x(), P.y()));
  emit MouseEnter();
  TDWinControl::enterEvent(Event);
}

void TDImage::leaveEvent(QEvent* Event) {
  MouseOn = false;
  SetMouseWhere(mwNone);
  emit MouseLeave();
  TDWinControl::leaveEvent(Event);
}

void TDImage::SetMouseWhere(TMouseAction Where) {
  const TMouseAction Before = MouseWhere;
  MouseWhere = Where;
  // Moves over the content repaint nothing, since the content has no hot look.
  if (FHotTrack && Where != Before && std::max(Where, Before) >= mwScrollH) Repaint();  // a bar part turns hot or cold
}

void TDImage::EndMouseAction() {
  if (MouseAction == mwNone) return;
  // Hand scrolling has no pressed look, so ending it needs no repaint; ending a bar action
  // unpresses the part.
  const bool Redraw = MouseAction != mwScroll;
  MouseAction = mwNone;
  if (Redraw) Repaint();
}

void TDImage::hideEvent(QHideEvent* Event) {
  // Clearing MouseAction stops AutoRepeat's loop and releases the pressed part.
  EndMouseAction();
  TDWinControl::hideEvent(Event);
}

void TDImage::focusOutEvent(QFocusEvent* Event) {
  EndMouseAction();  // a popup, another window or another control took the mouse and keys
  TDWinControl::focusOutEvent(Event);
}

void TDImage::contextMenuEvent(QContextMenuEvent* Event) {
  // Without the zoom menu a right click shows nothing, and the base handler is not called.
  if (EnableZoom && ZoomPopup) ZoomPopup->popup(Event->globalPos());
}
