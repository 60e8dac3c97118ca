#include "controls/DImage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "services/RecordingLog.h"
#include "clock/Clock.h"

namespace {
struct DImageTest : ::testing::Test {
  DImageTest() {
    Image.resize(300, 200);
    Image.SetDisplayMode(dmCustom);
  }
  // Content of W x H pixels at zoom 1.
  void Content(int W, int H) {
    Image.SetUserArea({0, 0, W - 1, H - 1});
    Image.UpdateScrollState();
  }
  void Paint() { (void)Image.grab(); }
  // A picture of W x H pixels in one colour as the content, with the zoom menu.
  void ShowPicture(int W, int H, QColor Colour) {
    Picture = QImage(W, H, QImage::Format_RGB32);
    Picture.fill(Colour);
    Image.SetUserBitmap(&Picture);
    Image.SetUserArea({0, 0, W - 1, H - 1});
    Image.CreateZoom();
  }
  void Press(QPoint At, Qt::KeyboardModifiers Keys = {}) { QTest::mousePress(&Image, Qt::LeftButton, Keys, At); }
  void Move(QPoint To, Qt::MouseButtons Buttons = Qt::LeftButton) {
    QMouseEvent Event(QEvent::MouseMove, To, Image.mapToGlobal(To), Qt::NoButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(&Image, &Event);
  }
  void Hover(QPoint To) { Move(To, Qt::NoButton); }
  // Presses the left button at a bar part and calls Watch at every pass of the event loop while
  // the press repeats, with the virtual time in milliseconds, until the press returns.
  void HoldAt(QPoint At, const std::function<void(int Ms)>& Watch) {
    QTimer Watcher;
    Watcher.setInterval(0);
    QObject::connect(&Watcher, &QTimer::timeout, [&] { Watch(int(Clock.NowNs / 1000000)); });
    Watcher.start();
    Press(At);
    Watcher.stop();
  }
  void Release(QPoint At) { QTest::mouseRelease(&Image, Qt::LeftButton, {}, At); }
  void Wheel(int Delta, Qt::KeyboardModifiers Keys) {
    QWheelEvent Event(QPointF(50, 50), Image.mapToGlobal(QPointF(50, 50)), {}, {0, Delta}, Qt::NoButton, Keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Image, &Event);
  }
  TVirtualClock Clock;
  TDImage Image;
  QImage Picture;
  const int v = Image.ScrollBarVWidth, h = Image.ScrollBarHHeight;
  const QPoint RightArrow{300 - v / 2, 200 - h / 2};
};

// A picture in four quadrants of different colours.
QImage Quadrants(int W, int H) {
  QImage Picture(W, H, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  QPainter Painter(&Picture);
  Painter.fillRect(W / 2, 0, W - W / 2, H / 2, Qt::green);
  Painter.fillRect(0, H / 2, W / 2, H - H / 2, Qt::blue);
  Painter.fillRect(W / 2, H / 2, W - W / 2, H - H / 2, Qt::yellow);
  return Picture;
}

TEST_F(DImageTest, BarsFollowTheContentSize) {
  Content(1000, 1);
  EXPECT_EQ(Image.HType, 1);
  EXPECT_EQ(Image.VType, 0);
  EXPECT_EQ(Image.NowMaxHeight, 200 - h);
  EXPECT_EQ(Image.MaxOfsX, 700);
  EXPECT_EQ(Image.ScrollBarHWidth, 300);
  EXPECT_EQ(Image.ScrollBarVHeight, 0);

  Content(300, 400);  // as wide as the view, but the vertical bar takes its room
  EXPECT_EQ(Image.HType, 1);
  EXPECT_EQ(Image.VType, 1);
  EXPECT_EQ(Image.NowMaxWidth, 300 - v);

  Content(300 - v + 1, 200);  // needs the horizontal bar only together with the vertical one
  EXPECT_EQ(Image.HType, 0);
  EXPECT_EQ(Image.VType, 0);
  Content(100, 100);
  EXPECT_EQ(Image.HType + Image.VType, 0);
  EXPECT_LT(Image.MaxOfsX, 0);
}

TEST_F(DImageTest, ScrollToClampsAndRepaintsOnlyOnChange) {
  Content(100, 100);
  Paint();
  Image.ScrollTo(-5, 10);
  EXPECT_EQ(Image.GetOffset(), QPoint(0, 0));
  EXPECT_FALSE(Image.NeedFill());
  Content(1000, 1000);
  Image.ScrollTo(5000, 20);
  EXPECT_EQ(Image.GetOffset(), QPoint(Image.MaxOfsX, 20));
  EXPECT_TRUE(Image.NeedFill());
}

// A smaller content brings the offsets within it at once.
TEST_F(DImageTest, ASmallerUserAreaBringsTheOffsetsWithin) {
  Content(5000, 1000);
  Image.ScrollTo(4000, 500);
  Content(600, 300);
  EXPECT_EQ(Image.GetOffset(), QPoint(600 - Image.NowMaxWidth, 300 - Image.NowMaxHeight));
}

// A content wider than the offsets hold (1.2e9 pixels) scrolls by steps of 100 pixels: its end is
// reached, the bar's slider follows, and keys, pages and hand scrolling move by whole steps.
TEST_F(DImageTest, ContentInStepsOfSeveralPixelsScrollsToItsEnd) {
  Image.SetScrollStepX(100);
  Content(12000001, 100);
  EXPECT_EQ(Image.HType, 1);
  Image.ScrollTo(std::numeric_limits<int>::max(), 0);
  EXPECT_GE(int64_t(Image.OfsX()) * 100 + Image.NowMaxWidth, int64_t(12000001) * 100);
  EXPECT_EQ(Image.SliderHX2, Image.ScrollBarHWidth - v - 1) << "the slider at the bar's end";
  const int End = Image.OfsX();
  QTest::keyClick(&Image, Qt::Key_Left);
  EXPECT_EQ(Image.OfsX(), End - 1);
  Image.PageScrollH(-1);
  EXPECT_EQ(Image.OfsX(), End - 1 - Image.NowMaxWidth / 100);
  Image.HandScroll = true;
  const int Before = Image.OfsX();
  Press({150, 50});
  Move({100, 50});
  Move({-99, 50});  // 249 pixels: two steps and a half
  Release({-99, 50});
  EXPECT_EQ(Image.OfsX(), Before + 2);
  Image.SetScrollStepX(1);
}

TEST_F(DImageTest, OffsetOnRectScrollsJustEnough) {
  Content(1000, 1000);
  Image.ScrollTo(0, 20);
  Image.OffsetOnRect(QRect(100, 500, 10, 10));  // below the view: its last row becomes the view's last
  EXPECT_EQ(Image.OfsY(), 509 - (Image.NowMaxHeight - 1));
  EXPECT_EQ(Image.OfsX(), 0);  // inside horizontally: unchanged
  Image.OffsetOnRect(QRect(400, 300, 10, 10));  // right of the view, above it
  EXPECT_EQ(Image.GetOffset(), QPoint(409 - (Image.NowMaxWidth - 1), 300));
  const QPoint Before = Image.GetOffset();
  Image.OffsetOnRect(QRect(0, 0, 1000, 1000));  // covers the view: no move
  EXPECT_EQ(Image.GetOffset(), Before);
}

TEST_F(DImageTest, HitTestNamesTheBarParts) {
  Content(3000, 3000);
  Image.ScrollTo(1000, 1000);
  const int Bottom = 200 - h / 2, Right = 300 - v / 2;
  EXPECT_EQ(Image.HitTest(50, 50), mwScroll);
  EXPECT_EQ(Image.HitTest(2, Bottom), mwScrollHD);
  EXPECT_EQ(Image.HitTest(Image.SliderHX1, Bottom), mwScrollH);
  EXPECT_EQ(Image.HitTest(Image.SliderHX1 - 1, Bottom), mwScrollHD2);
  EXPECT_EQ(Image.HitTest(Image.SliderHX2 + 1, Bottom), mwScrollHU2);
  EXPECT_EQ(Image.HitTest(Image.ScrollBarHWidth - 2, Bottom), mwScrollHU);
  EXPECT_EQ(Image.HitTest(Right, 2), mwScrollVD);
  EXPECT_EQ(Image.HitTest(Right, Image.SliderVY1), mwScrollV);
  EXPECT_EQ(Image.HitTest(Right, Image.ScrollBarVHeight - 2), mwScrollVU);
  EXPECT_EQ(Image.HitTest(-1, 50), mwScroll);
}

TEST_F(DImageTest, HoldingAnArrowRepeatsAfter400AndEvery40Milliseconds) {
  Content(30000, 100);
  QVector<int> StepTimes;
  int Seen = 0;
  HoldAt(RightArrow, [&](int Ms) {
    if (Image.OfsX() == Seen) return;
    Seen = Image.OfsX();
    StepTimes.append(Ms);
    if (StepTimes.size() == 5) Release(RightArrow);
  });
  EXPECT_EQ(StepTimes, QVector<int>({0, 400, 440, 480, 520}));
  EXPECT_EQ(Image.OfsX(), 5 * 24);
  EXPECT_EQ(Image.MouseAction, mwNone);
}

// Whatever takes the repeat away from the user ends it; a release 2 s later stands in for a
// repeat that would otherwise never end.
TEST_F(DImageTest, TheRepeatEndsWhenTheControlHidesOrLosesTheMouse) {
  Content(30000, 100);
  QWidget Window;
  QLineEdit Other(&Window);
  Image.setParent(&Window);
  Other.move(0, 210);
  Window.resize(300, 240);
  Window.show();
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  const std::function<void()> TakeAway[] = {[&] { Other.setFocus(); }, [&] { Image.hide(); }, [&] { Window.hide(); }};
  for (const auto& Take : TakeAway) {
    SCOPED_TRACE(&Take - TakeAway);
    Window.show();
    Image.show();
    Image.ScrollTo(0, 0);
    int Ended = -1;
    bool Taken = false;
    HoldAt(RightArrow, [&](int Ms) {
      Ended = Ms;
      if (Ms >= 100 && !Taken) Take(), Taken = true;
      if (Ms >= 2000) Release(RightArrow);
    });
    EXPECT_LT(Ended, 500);
    EXPECT_EQ(Image.OfsX(), 24);  // the first step only
    EXPECT_EQ(Image.MouseAction, mwNone);
    Release(RightArrow);
  }
  Image.setParent(nullptr);
}

TEST_F(DImageTest, TheRepeatEndsWhenTheControlIsDestroyed) {
  auto* Window = new QWidget;
  QPointer<TDImage> Held = new TDImage(Window);
  Held->SetDisplayMode(dmCustom);
  Held->resize(300, 200);
  Held->SetUserArea({0, 0, 29999, 99});
  Window->show();
  int Passes = 0;
  QTimer Destroyer;
  Destroyer.setInterval(0);
  QObject::connect(&Destroyer, &QTimer::timeout, [&] {
    if (++Passes == 3) delete Window;
  });
  Destroyer.start();
  const QPoint At(300 - v / 2, 200 - h / 2);
  QMouseEvent Event(QEvent::MouseButtonPress, At, Held->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(Held, &Event);  // returns once the control is gone
  EXPECT_TRUE(Held.isNull());
  EXPECT_EQ(Passes, 3);
}

// The arrow boxes show their arrow on the face colour and the slider its grip marks; the part under
// the mouse is drawn hot, and plain again once the mouse moved on.
TEST_F(DImageTest, ScrollBarPartsShowTheirMarksAndTrackTheMouse) {
  Content(3000, 3000);
  Image.ScrollTo(1000, 1000);
  const QPalette& Pal = Image.palette();
  const QRgb Face = Pal.color(QPalette::Button).rgb(), Arrow = Pal.color(QPalette::ButtonText).rgb(),
             Shadow = Pal.color(QPalette::Shadow).rgb();
  ASSERT_NE(Face, Pal.color(QPalette::Midlight));
  struct Part {
    TMouseAction Region;
    QRect Area;
    QRgb Mark;  // at the centre
  };
  const int Bottom = 200 - h, Right = 300 - v;
  const Part Parts[] = {
      {mwScrollHD, QRect(0, Bottom, v, h), Arrow},
      {mwScrollHU, QRect(Image.ScrollBarHWidth - v, Bottom, v, h), Arrow},
      {mwScrollVD, QRect(Right, 0, v, h), Arrow},
      {mwScrollVU, QRect(Right, Image.ScrollBarVHeight - h, v, h), Arrow},
      {mwScrollH, QRect(Image.SliderHX1, Bottom, Image.SliderHX2 - Image.SliderHX1 + 1, h), Shadow},
      {mwScrollV, QRect(Right, Image.SliderVY1, v, Image.SliderVY2 - Image.SliderVY1 + 1), Shadow}};
  for (const Part& Each : Parts) {
    SCOPED_TRACE(int(Each.Region));
    const QPoint Centre = Each.Area.center(), Inner = Each.Area.topLeft() + QPoint(2, 2);
    ASSERT_EQ(Image.HitTest(Centre.x(), Centre.y()), Each.Region);
    Hover(QPoint(50, 50));
    QImage Shot = Image.grab().toImage();
    const QRgb Plain = Shot.pixel(Inner);
    EXPECT_EQ(Shot.pixel(Centre), Each.Mark);
    if (Each.Mark == Arrow) {
      EXPECT_EQ(Plain, Face);
    }
    Hover(Centre);
    Shot = Image.grab().toImage();
    EXPECT_EQ(Shot.pixel(Centre), Each.Mark);
    EXPECT_NE(Shot.pixel(Inner), Plain);  // hot
    Image.SetHotTrack(false);
    EXPECT_EQ(Image.grab().toImage().pixel(Inner), Plain);
    Image.SetHotTrack(true);
  }
}

TEST_F(DImageTest, ShiftOnTheTrackJumpsInProportion) {
  Content(3000, 100);
  const int X = 200;
  Press(QPoint(X, 200 - h / 2), Qt::ShiftModifier);
  EXPECT_EQ(Image.OfsX(), qRound(double(X - v) * Image.MaxOfsX / (Image.NowMaxWidth - 2 * v)));
}

TEST_F(DImageTest, SmallMovesAreIgnoredThenTheContentFollowsTheHand) {
  Content(3000, 3000);
  Image.HandScroll = true;
  Press(QPoint(100, 100));
  Move(QPoint(105, 100));
  EXPECT_EQ(Image.GetOffset(), QPoint(0, 0));
  EXPECT_FALSE(Image.SmallMovement);
  Move(QPoint(80, 90));
  EXPECT_TRUE(Image.SmallMovement);
  EXPECT_EQ(Image.GetOffset(), QPoint(20, 10));
  QTest::mouseRelease(&Image, Qt::LeftButton, {}, QPoint(80, 90));
  Image.HandScroll = false;
  Press(QPoint(100, 100));  // without HandScroll or Shift: no dragging
  Move(QPoint(50, 50));
  EXPECT_EQ(Image.GetOffset(), QPoint(20, 10));
}

// Each fit mode shows the whole picture at the fitting zoom in the first paint, also the default
// mode, and again after a resize.
TEST(DImageFit, TheFitModesPaintTheFittedPicture) {
  struct Case {
    TDisplayMode Mode;
    QSize Picture;
  };
  const Case Cases[] = {{dmFitImage, {1200, 800}}, {dmFitWidth, {1200, 400}}, {dmFitHeight, {400, 800}}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(int(c.Mode));
    const QImage Picture = Quadrants(c.Picture.width(), c.Picture.height());
    TDImage Image;
    Image.resize(300, 200);
    Image.SetUserBitmap(&Picture);
    Image.SetUserArea({0, 0, Picture.width() - 1, Picture.height() - 1});
    Image.CreateZoom();
    if (c.Mode != dmFitImage) {  // the default mode paints first; the others are switched to
      (void)Image.grab();
      Image.SetDisplayMode(c.Mode);
    }
    for (const double Zoom : {0.25, 0.5}) {
      if (Zoom == 0.5) Image.resize(600, 400);
      const QImage Shot = Image.grab().toImage();
      EXPECT_DOUBLE_EQ(Image.Zoom(), Zoom);
      const int QW = qRound(Picture.width() * Zoom / 4), QH = qRound(Picture.height() * Zoom / 4);
      EXPECT_EQ(Shot.pixelColor(QW, QH), QColor(Qt::red));
      EXPECT_EQ(Shot.pixelColor(3 * QW, QH), QColor(Qt::green));
      EXPECT_EQ(Shot.pixelColor(QW, 3 * QH), QColor(Qt::blue));
      EXPECT_EQ(Shot.pixelColor(3 * QW, 3 * QH), QColor(Qt::yellow));
      EXPECT_EQ(Shot.pixelColor(4 * QW - 1, 4 * QH - 1), QColor(Qt::yellow));  // the far corner is in view
    }
  }
}

TEST_F(DImageTest, ZoomMenuAndCtrlWheel) {
  ShowPicture(100, 100, Qt::blue);
  ASSERT_EQ(Image.ZoomItems.size(), 13);
  EXPECT_EQ(Image.ZoomItems[0]->objectName(), "InZoom");
  EXPECT_EQ(Image.ZoomItems[2]->objectName(), "N12");
  EXPECT_EQ(Image.ZoomItems[11]->objectName(), "GrateColor");
  EXPECT_TRUE(Image.ZoomItems[3]->isChecked());
  EXPECT_FALSE(Image.ZoomItems[3]->isEnabled());  // "1:1" at zoom 1
  Wheel(120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Image.Zoom(), TDImage::WheelZoomFactor);
  for (int i = 0; i < 3; ++i) Wheel(120, Qt::ControlModifier);
  EXPECT_NEAR(Image.Zoom(), 2, 1e-12);
  Image.LockZoom = true;
  Wheel(120, Qt::ControlModifier);
  EXPECT_NEAR(Image.Zoom(), 2, 1e-12);
  Image.ZoomMenuClick(3);  // 1:1
  for (int i = 0; i < 8; ++i) Image.ZoomMenuClick(0);
  EXPECT_EQ(Image.Zoom(), 256);
  EXPECT_FALSE(Image.ZoomItems[0]->isEnabled());
  Image.ZoomMenuClick(1);
  EXPECT_TRUE(Image.ZoomItems[0]->isEnabled());
  Image.ZoomMenuClick(6);  // Fit Width
  EXPECT_TRUE(Image.ZoomItems[6]->isChecked());
  EXPECT_EQ(Image.DisplayMode(), dmFitWidth);
  Image.ZoomMenuClick(10);
  EXPECT_TRUE(Image.Grate);
  EXPECT_TRUE(Image.ZoomItems[10]->isChecked());
}

TEST_F(DImageTest, CtrlWheelScrollsWhenZoomIsOffOrLocked) {
  Content(3000, 3000);
  const int Lines = QApplication::wheelScrollLines();
  Wheel(-120, Qt::ControlModifier);  // zoom switched off
  EXPECT_EQ(Image.OfsY(), Lines * 24);
  Wheel(-120, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Image.OfsY(), Lines * 24 + Image.NowMaxHeight);
  Image.CreateZoom();
  Image.LockZoom = true;
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(Image.OfsY(), Image.NowMaxHeight);
  EXPECT_EQ(Image.Zoom(), 1);
}

// A touchpad or a fine wheel sends parts of a notch: they add up to whole lines, and eight
// eighths act as one whole notch, in every use of the wheel.
TEST_F(DImageTest, PartsOfAWheelNotchAddUp) {
  ShowPicture(3000, 3000, Qt::blue);
  Image.SetDisplayMode(dmCustom);
  const int Lines = QApplication::wheelScrollLines();
  struct Case {
    Qt::KeyboardModifiers Keys;
    int SevenEighths, Notch;  // scrolled down by seven eighths of a notch, and by a whole one
    double Zoom;              // after the whole notch
  };
  const Case Cases[] = {{Qt::NoModifier, Lines * 7 / 8 * 24, Lines * 24, 1},
                        {Qt::ShiftModifier, 0, Image.NowMaxHeight, 1},
                        {Qt::ControlModifier, 0, 0, 1 / TDImage::WheelZoomFactor}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(int(c.Keys));
    Image.ZoomTo(1);
    Image.ScrollTo(0, 0);
    for (int i = 0; i < 7; ++i) Wheel(-15, c.Keys);
    EXPECT_EQ(Image.OfsY(), c.SevenEighths);
    EXPECT_EQ(Image.Zoom(), 1);
    Wheel(-15, c.Keys);
    EXPECT_EQ(Image.OfsY(), c.Notch);
    EXPECT_DOUBLE_EQ(Image.Zoom(), c.Zoom);
  }
}

// However the zoom is reached, it stays a finite positive number, and mapping a point to the
// content stays finite.
TEST_F(DImageTest, TheZoomStaysWithinBounds) {
  ShowPicture(100, 100, Qt::blue);
  auto ExpectSound = [&](const char* How) {
    SCOPED_TRACE(How);
    EXPECT_GE(Image.Zoom(), TDImage::ZoomMin);
    EXPECT_LE(Image.Zoom(), TDImage::ZoomMax);
    EXPECT_EQ(Image.ActualZoom, Image.Zoom());
    const QPointF Content = Image.SToL(QPointF(150, 100));
    EXPECT_TRUE(std::isfinite(Content.x()) && std::isfinite(Content.y()));
  };
  for (int i = 0; i < 60; ++i) Wheel(-120, Qt::ControlModifier);
  ExpectSound("Ctrl+wheel down");
  Image.ZoomMenuClick(8);  // "Zoom To...": rounds the zoom to thousandths
  ExpectSound("Zoom To");
  Hover(QPoint(150, 100));
  EXPECT_LT(std::abs(Image.UserMouse.x()), 1000000);
  for (int i = 0; i < 60; ++i) Wheel(120, Qt::ControlModifier);
  ExpectSound("Ctrl+wheel up");
  for (int i = 0; i < 20; ++i) Image.ZoomMenuClick(1);
  ExpectSound("Zoom Out");
  const double Odd[] = {-1, 1e-9, 1e9, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  for (const double X : Odd) {
    Image.ZoomTo(X);
    ExpectSound("ZoomTo");
    Image.SetZoom(X);
    ExpectSound("SetZoom");
  }
  for (QWidget* Window : QApplication::topLevelWidgets())
    if (Window->windowTitle() == "Zoom To (×1000)") Window->close();
}

TEST_F(DImageTest, GridOnlyFromZoomThree) {
  ShowPicture(50, 50, Qt::black);
  Image.Grate = true;
  Image.GrateColor = Qt::green;
  auto GridPixels = [&] {
    const QImage Shot = Image.grab().toImage();
    int Count = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) Count += Shot.pixelColor(x, y) == QColor(Qt::green);
    return Count;
  };
  Image.ZoomTo(2);
  EXPECT_EQ(GridPixels(), 0);
  Image.ZoomTo(3);
  Image.Invalidate();
  EXPECT_GT(GridPixels(), 100);
}

TEST_F(DImageTest, HalfZoomBuildsTheSmallerCopyOnce) {
  ShowPicture(1000, 800, Qt::red);
  Image.ZoomTo(0.5);
  Paint();
  EXPECT_EQ(Image.CachedCopy().size(), QSize(500, 400));
  EXPECT_EQ(Image.SmallerBitmap, &Image.CachedCopy());
  EXPECT_EQ(Image.CacheBuilds, 1);
  Image.ScrollTo(100, 100);
  Paint();
  EXPECT_EQ(Image.CacheBuilds, 1);
  Image.UserBitmapChanged();
  Paint();
  EXPECT_EQ(Image.CacheBuilds, 2);
  Image.ZoomTo(2);
  Paint();
  EXPECT_TRUE(Image.CachedCopy().isNull());
  EXPECT_EQ(Image.SmallerBitmap, &Picture);
}

TEST_F(DImageTest, KeysScrollAndAFailingFillIsReportedNotRaised) {
  Content(3000, 3000);
  Image.show();
  QTest::keyClick(&Image, Qt::Key_Right);
  QTest::keyClick(&Image, Qt::Key_Down);
  EXPECT_EQ(Image.GetOffset(), QPoint(24, 24));
  QTest::keyClick(&Image, Qt::Key_PageDown);
  EXPECT_EQ(Image.OfsY(), 24 + Image.NowMaxHeight);
  QTest::keyClick(&Image, Qt::Key_End);
  EXPECT_EQ(Image.OfsY(), Image.MaxOfsY);
  QTest::keyClick(&Image, Qt::Key_Home);
  EXPECT_EQ(Image.OfsY(), 0);

  TRecordingLog Log;
  Image.OnFill = [](TDImage&) { throw std::runtime_error("Broken drawing"); };
  Image.Invalidate();
  EXPECT_NO_THROW(Paint());
  ASSERT_FALSE(Log.Lines.empty());
  EXPECT_EQ(Log.Lines[0].first, "Broken drawing in class 'TDImage'");
}
}  // namespace
