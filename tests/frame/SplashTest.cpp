/*
 * Tests the splash screen: the choice of its picture, its fixed display time and linear fade-out,
 * which user actions end it early, and the busy cursor it sets. A fake clock replaces the real
 * one, so each test moves time by hand through At, which also runs the splash's tick and deletes a
 * closed splash at once. The destructor hides any remaining splash immediately and restores the
 * previous clock, so tests do not affect one another.
 */
#include "frame/Splash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include "services/FileFixture.h"

namespace {
struct SplashTest : FileFixture {
  SplashTest() {
    std::filesystem::create_directories(GraphDir);
    Previous = SetSplashClock([this] { return Now; });
  }
  ~SplashTest() override {
    HideSplashScreen(true);
    QApplication::processEvents();
    SetSplashClock(Previous);
  }
  // Saves a red picture of the given width as Logo with this extension; for tif the format is
  // named explicitly, otherwise Qt takes it from the suffix.
  void Picture(const std::string& Extension, int Width) {
    QImage Image(Width, 10, QImage::Format_RGB32);
    Image.fill(Qt::red);
    ASSERT_TRUE(Image.save(QString::fromStdString(GraphDir + "Logo." + Extension), Extension == "tif" ? "tiff" : nullptr));
  }
  // Moves the clock and lets the splash's timer act.
  void At(qint64 Milliseconds) {
    Now = Milliseconds;
    // Calling Tick directly stands in for the timer, so no real time passes.
    if (SplashScreen()) SplashScreen()->Tick();
    QApplication::processEvents();
    // A closed splash is removed with a deferred delete; sending it here makes SplashScreen() null
    // within the same At call.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  qint64 Now = 0;
  TSplashClock Previous;
};

// With no logo file, a picture of 512 by 384 is generated; each later file takes precedence, so
// the lookup order is tif, ppm, png, bmp, skipping unreadable ones.
TEST_F(SplashTest, ThePictureIsTheFirstReadableLogoInOrder) {
  EXPECT_EQ(SplashPicture().size(), QSize(512, 384));  // generated
  Picture("bmp", 20);
  EXPECT_EQ(SplashPicture().width(), 20);
  Picture("png", 30);
  EXPECT_EQ(SplashPicture().width(), 30);
  Put(GraphDir + "Logo.ppm", "not a picture");  // before png, but unreadable
  EXPECT_EQ(SplashPicture().width(), 30);
  Picture("tif", 40);
  EXPECT_EQ(SplashPicture().width(), 40);
}

// The display time is 2000 ms and the fade then takes 1500 ms: at 2750, halfway, the opacity is
// 120 of 255, and at 3500 the splash is gone.
TEST_F(SplashTest, ItFadesOutByItselfAfterTheDisplayTime) {
  ShowSplashScreen(true);
  ASSERT_NE(SplashScreen(), nullptr);
  EXPECT_TRUE(SplashScreen()->isVisible());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_DOUBLE_EQ(SplashScreen()->windowOpacity(), 240 / 255.0);
  At(500);
  HideSplashScreen(false);  // too early: the splash stays its display time
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  At(1999);
  ASSERT_NE(SplashScreen(), nullptr);
  EXPECT_FALSE(SplashScreen()->Fading());
  At(2000);
  EXPECT_TRUE(SplashScreen()->Fading());
  At(2750);
  EXPECT_NEAR(SplashScreen()->windowOpacity(), 120 / 255.0, 0.01);  // linear from 240 to 0
  At(3499);
  ASSERT_NE(SplashScreen(), nullptr);
  At(3500);
  EXPECT_EQ(SplashScreen(), nullptr);
}

TEST_F(SplashTest, AClickAMoveOrACloseRequestEndTheDisplay) {
  const auto Ended = [this](const std::function<void(QWidget&)>& Action) {
    ShowSplashScreen(false);
    Action(*SplashScreen());
    const bool Fading = SplashScreen()->Fading();
    HideSplashScreen(true);
    At(0);
    return Fading;
  };
  // Each call shows a splash without a busy cursor, acts on it, and reports whether that started
  // the fade before closing it at once.
  EXPECT_FALSE(Ended([](QWidget&) {}));
  EXPECT_TRUE(Ended([](QWidget& Splash) { QTest::mouseClick(&Splash, Qt::LeftButton); }));
  // A move of 15 pixels on each axis is not enough, while 16 pixels on one axis ends the display.
  EXPECT_FALSE(Ended([](QWidget& Splash) {
    QTest::mouseMove(&Splash, QPoint(100, 100));
    QTest::mouseMove(&Splash, QPoint(115, 85));
  }));
  EXPECT_TRUE(Ended([](QWidget& Splash) {
    QTest::mouseMove(&Splash, QPoint(100, 100));
    QTest::mouseMove(&Splash, QPoint(100, 116));
  }));
  EXPECT_TRUE(Ended([](QWidget& Splash) {
    QCloseEvent Request;  // as the window system sends it
    QSpontaneKeyEvent::setSpontaneous(&Request);
    static_cast<QObject&>(Splash).event(&Request);  // sendEvent would make it the program's own
    EXPECT_FALSE(Request.isAccepted());  // it fades out first
  }));
}

TEST_F(SplashTest, TheProgramsOwnCloseAndQuittingAreNotHeldUp) {
  ShowSplashScreen(false);
  EXPECT_TRUE(SplashScreen()->close());
  At(0);
  EXPECT_EQ(SplashScreen(), nullptr);
  ShowSplashScreen(false);
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  // exec returns 0 only when the quit went through; otherwise this timer ends the loop with 1
  // after 5 s.
  QTimer Refused;  // ends the loop when the quit was refused
  Refused.setSingleShot(true);
  QObject::connect(&Refused, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  Refused.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(SplashTest, HidingAfterTheDisplayTimeFadesAndImmediatelyCloses) {
  ShowSplashScreen(false);
  HideSplashScreen(true);
  At(0);
  EXPECT_EQ(SplashScreen(), nullptr);
  ShowSplashScreen(false);
  // Past the display time, hiding starts the fade at once, and a later immediate hide cuts the
  // fade short.
  Now = 2500;
  HideSplashScreen(false);
  EXPECT_TRUE(SplashScreen()->Fading());
  HideSplashScreen(true);
  At(2500);
  EXPECT_EQ(SplashScreen(), nullptr);
  HideSplashScreen(false);  // nothing shown: nothing happens
}

// The splash going away by itself leaves the wait cursor; only HideSplashScreen removes it.
TEST_F(SplashTest, TheBusyCursorEndsAlsoAfterTheSplashWentByItself) {
  ShowSplashScreen(true);
  At(2000);
  At(3500);
  ASSERT_EQ(SplashScreen(), nullptr);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  HideSplashScreen(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
}  // namespace
