#pragma once
// The program's picture control: a flicker-free surface with its own scroll bars, zoom of a
// picture (popup menu, Ctrl+wheel, pixel grid), hand scrolling, keyboard scrolling, and the
// conversion between control and content coordinates. Content is either a picture (UserBitmap)
// or whatever OnFill draws for the part in view (UserArea gives the content's extent).

#include <QCursor>
#include <QImage>
#include <QVector>
#include <functional>

#include "controls/DWinControl.h"
#include "options/EnumInfo.h"

class QAction;
class QMenu;
class TDIniFile;

enum TDisplayMode { dmCustom, dmFitImage, dmFitWidth, dmFitHeight };
inline const TEnumInfo DisplayModeInfo{"TDisplayMode", {"dmCustom", "dmFitImage", "dmFitWidth", "dmFitHeight"}};

// The running mouse action; the values double as the regions under the mouse.
enum TMouseAction {
  mwNone, mwScroll, mwScrollH, mwScrollHD, mwScrollHU, mwScrollHD2, mwScrollHU2,
  mwScrollV, mwScrollVD, mwScrollVU, mwScrollVD2, mwScrollVU2
};

// A rectangle with inclusive right and bottom, in content coordinates.
struct TUserArea {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TUserArea&) const = default;
};

class TDImage : public TDWinControl {
  Q_OBJECT
public:
  explicit TDImage(QWidget* Parent = nullptr);
  ~TDImage() override;

  static constexpr double WheelZoomFactor = 1.189207115002721066;  // 2^(1/4)
  static constexpr int LineStep = 24;
  static constexpr int WheelNotch = 120;  // the wheel turn of one notch
  // The zoom stays within these: the range of "Zoom To..." (thousandths, up to 256).
  static constexpr double ZoomMin = 0.001, ZoomMax = 256;

  // Zoom, offsets, display mode and grid in the options file, in the section named after the
  // parent and the control ("fProbe.DImage1"). A zoom that number entry refuses is reported and
  // the zoom stays 1.
  void Serialize(TDIniFile& Ini, bool Save);

  // Zoom and display
  double Zoom() const { return FZoom; }
  virtual void SetZoom(double X);
  void ZoomTo(double X);
  void FitImage();
  TDisplayMode DisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TDisplayMode Mode);
  bool EnableZoom = false;
  bool HandScroll = false;
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool On);
  bool Center = true;
  bool Grate = false;
  QColor GrateColor = Qt::white;
  bool LockZoom = false;
  QCursor AreaCursor;  // over the content when hand scrolling is not possible
  double ActualZoom = 1;

  // Content
  TUserArea UserArea() const { return FUserArea; }
  // A smaller area brings the offsets within it.
  void SetUserArea(const TUserArea& Area);
  // Content pixels per step of the horizontal offset, 1 by default. A content wider than the
  // offsets hold gives its user area in steps of several pixels and scrolls by whole steps; the
  // line, page and hand scrolling keep their lengths in pixels, by at least one step.
  int ScrollStepX() const { return FStepX; }
  void SetScrollStepX(int Pixels);
  const QImage* UserBitmap() const { return FUserBitmap; }
  void SetUserBitmap(const QImage* Picture);
  void UserBitmapChanged();
  const QImage* SmallerBitmap = nullptr;
  // The cached down-scaled copy and how often it was built.
  const QImage& CachedCopy() const { return FCache; }
  int CacheBuilds = 0;
  std::function<void(TDImage&)> OnFill;
  std::function<void(TDImage&)> OnZoomChange;

  // View and offsets
  int NowMaxWidth = 0, NowMaxHeight = 0;
  int MaxOfsX = 0, MaxOfsY = 0;  // in steps horizontally
  int OfsX() const { return FOfsX; }
  int OfsY() const { return FOfsY; }
  QPoint GetOffset() const { return {FOfsX, FOfsY}; }
  QPoint GetImageOffset() const { return {FOfsX, FOfsY}; }
  void ScrollTo(int X, int Y);
  void ScrollTo(QPoint Point) { ScrollTo(Point.x(), Point.y()); }
  QPoint OffsetRange(int X, int Y) const;
  void OffsetOnRect(const QRect& Content);
  int GetPosX(double X) const;
  int GetPosY(double Y) const;
  QPoint GetPoint(double X, double Y) const { return {GetPosX(X), GetPosY(Y)}; }
  QPointF GetFloPoint(double X, double Y) const;
  QPointF SToL(QPointF Point) const;
  QRect GetDisplayedArea() const { return QRect(SX, SY, SW, SH); }
  virtual void PageScrollV(int N);
  virtual void PageScrollH(int N);
  virtual void LineScrollV(int N);
  virtual void LineScrollH(int N);
  virtual void CursorDownUp(int N);
  virtual void ScrollHome();
  virtual void ScrollEnd();
  void ToClipboard();
  void UpdateScrollState();

  // Scroll bars
  int ScrollBarHWidth = 0, ScrollBarHHeight, ScrollBarVWidth, ScrollBarVHeight = 0;
  int HType = 0, VType = 0;  // 0 none, 1 shown, 2 needed only with the other bar
  int SliderHX1 = 0, SliderHX2 = 0, SliderVY1 = 0, SliderVY2 = 0;
  TMouseAction HitTest(int X, int Y) const;

  // Mouse
  TMouseAction MouseAction = mwNone, MouseWhere = mwNone;
  bool MouseL = false, MouseM = false, MouseR = false, MouseOn = false;
  bool SmallMovement = false;
  QPoint UserMouse;
  QPointF UserMouseFlo;

  // The last picture copy: source in the shown picture, destination in the back buffer.
  int SX = 0, SY = 0, SW = 0, SH = 0, DX = 0, DY = 0, DW = 0, DH = 0;

  // Zoom menu
  void CreateZoom(QMenu* Mirror = nullptr);
  QMenu* ZoomPopup = nullptr;
  QVector<QAction*> ZoomItems;
  void UpdateZoomMenu();
  // The actions of the menu items by number (see the menu's table).
  void ZoomMenuClick(int Item);

signals:
  void MouseEnter();
  void MouseLeave();

protected:
  void Fill() override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  // The zoom the fit mode asks for at the present size, 0 when there is nothing to fit.
  double FittingZoom(TDisplayMode Mode) const;
  void ApplyDisplayMode();
  // The region under the mouse; a bar part drawn hot or cold changes with it.
  void SetMouseWhere(TMouseAction Where);
  // Ends a running mouse action (drag, slider or repeat).
  void EndMouseAction();
  void PrepareVisiblePart(double Z, double PX, double PY);
  // Whole steps in the view's width, and steps for a move of Pixels (at least one either way).
  int ViewStepsX() const { return NowMaxWidth / FStepX; }
  int StepsForPixelsX(int64_t Pixels) const;
  void ScrollByX(int64_t Steps);
  void DrawUserBitmap();
  void DrawScrollBars();
  void UpdateCursor();
  void AutoRepeat(TMouseAction Region);
  bool CanHandScroll() const;
  void Repaint() { Invalidate(); }

  double FZoom = 1;
  TDisplayMode FDisplayMode = dmFitImage;
  bool FHotTrack = true;
  TUserArea FUserArea;
  const QImage* FUserBitmap = nullptr;
  QImage FCache;
  int FOfsX = 0, FOfsY = 0;
  int FStepX = 1;
  int UserWidth2 = 1, UserHeight2 = 1, UserWidth = 0, UserHeight = 0;
  QPoint FPress, FPressContent, FLast;
  int BOfsX = 0, BOfsY = 0;
  Qt::KeyboardModifiers FShift;
  // Parts of a wheel notch not acted on yet (in 1/120 notch, or 1/120 line), and the keys held.
  int FWheelRest = 0;
  Qt::KeyboardModifiers FWheelKeys;
  QMenu* FMirror = nullptr;
  QVector<QAction*> FMirrorItems;
};
