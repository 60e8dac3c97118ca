#include "controls/DImage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "../frame/RecordingLog.h"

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
  void Wheel(int Delta, Qt::KeyboardModifiers Keys) {
    QWheelEvent Event(QPointF(50, 50), Image.mapToGlobal(QPointF(50, 50)), {}, {0, Delta}, Qt::NoButton, Keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Image, &Event);
  }
  TDImage Image;
  QImage Picture;
  const int v = Image.ScrollBarVWidth, h = Image.ScrollBarHHeight;
};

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
  Image.OffsetOnRect(QRect(100, 500, 10, 10));  // below the view: scrolled just enough
  EXPECT_EQ(Image.OfsY(), 510 - Image.NowMaxHeight + 1);  // (end - view end + 1)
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
  QTimer::singleShot(500, [this] { QTest::mouseRelease(&Image, Qt::LeftButton, {}, QPoint(300 - v / 2, 200 - h / 2)); });
  Press(QPoint(Image.ScrollBarHWidth - 2, 200 - h / 2));  // returns once released
  // At once, at 400 ms, at 440 and at 480 ms (a busy machine may release a little later).
  EXPECT_GE(Image.OfsX(), 3 * 24);
  EXPECT_LE(Image.OfsX(), 10 * 24);
  EXPECT_EQ(Image.OfsX() % 24, 0);
  EXPECT_EQ(Image.MouseAction, mwNone);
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
