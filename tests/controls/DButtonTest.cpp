/*
 * Drives TDButton by mouse, keyboard and program calls. A QSignalSpy counts Clicked in every
 * fixture test, and Down is checked against the AutoChange setting. Further tests cover disabled
 * buttons, double clicks, releasing outside, repaints, the pressed look, the corner mask by size
 * and the defaults.
 */
#include "controls/DButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "controls/PaintCounter.h"

namespace {
struct DButtonTest : ::testing::Test {
  DButtonTest() {
    // 48 x 33 is large enough that the button is not treated as small.
    Button.setGeometry(10, 10, 48, 33);
    Button.SetCaption("RTS");
  }
  TDButton Button;
  // The spy is declared after Button because members are built in declaration order, so the button
  // must exist before the spy connects to it.
  QSignalSpy Clicks{&Button, &TDButton::Clicked};
};

TEST_F(DButtonTest, AutoChangeFlipsDownBeforeTheHandlerRuns) {
  Button.SetAutoChange(true);
  bool DownInHandler = false;
  // Reading Down inside the handler shows that the flip happens before Clicked is emitted.
  QObject::connect(&Button, &TDButton::Clicked, [&] { DownInHandler = Button.Down(); });
  QTest::mouseClick(&Button, Qt::LeftButton);
  EXPECT_TRUE(Button.Down());
  EXPECT_TRUE(DownInHandler);
  Button.Click();
  EXPECT_FALSE(Button.Down());
  EXPECT_EQ(Clicks.count(), 2);
}

TEST_F(DButtonTest, WithoutAutoChangeAClickLeavesDown) {
  QTest::mouseClick(&Button, Qt::LeftButton);
  EXPECT_FALSE(Button.Down());
  EXPECT_EQ(Clicks.count(), 1);
}

TEST_F(DButtonTest, DisabledButtonIgnoresMouseAndProgramClicks) {
  Button.SetAutoChange(true);
  // Down is set before the button is disabled, so the check below shows that neither kind of click
  // undid it.
  Button.SetDown(true);
  Button.setEnabled(false);
  QTest::mouseClick(&Button, Qt::LeftButton);
  Button.Click();
  EXPECT_TRUE(Button.Down());
  EXPECT_EQ(Clicks.count(), 0);
}

TEST_F(DButtonTest, TwoQuickClicksAreTwoClicks) {
  Button.SetAutoChange(true);
  const QPoint Center = Button.rect().center();
  QTest::mousePress(&Button, Qt::LeftButton, {}, Center);
  QTest::mouseRelease(&Button, Qt::LeftButton, {}, Center);
  // Qt delivers the second press of a quick pair as a double-click event; the button must still
  // count it as a click, and the two AutoChange flips leave it up.
  QMouseEvent Double(QEvent::MouseButtonDblClick, Center, Button.mapToGlobal(Center), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(&Button, &Double);
  QTest::mouseRelease(&Button, Qt::LeftButton, {}, Center);
  EXPECT_EQ(Clicks.count(), 2);
  EXPECT_FALSE(Button.Down());
}

TEST_F(DButtonTest, ReleasingOutsideIsNoClick) {
  QTest::mousePress(&Button, Qt::LeftButton, {}, Button.rect().center());
  EXPECT_TRUE(Button.IsPressedNow());
  QMouseEvent Move(QEvent::MouseMove, QPointF(100, 100), Button.mapToGlobal(QPointF(100, 100)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  // The press is held while the mouse leaves the button, which clears the pressed state, so the
  // release outside emits nothing.
  QApplication::sendEvent(&Button, &Move);
  EXPECT_FALSE(Button.IsPressedNow());
  QTest::mouseRelease(&Button, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(Clicks.count(), 0);
}

TEST_F(DButtonTest, SpaceClicksOnRelease) {
  QTest::keyPress(&Button, Qt::Key_Space);
  EXPECT_EQ(Clicks.count(), 0);
  QTest::keyRelease(&Button, Qt::Key_Space);
  EXPECT_EQ(Clicks.count(), 1);
}

TEST_F(DButtonTest, SetDownRepaintsOnlyOnChange) {
  Button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Button));
  // These pending paints from showing the button are flushed before the counter attaches, so only
  // repaints caused by SetDown are counted.
  QApplication::processEvents();
  TPaintCounter Paints(&Button);
  Button.SetDown(false);
  QApplication::processEvents();
  EXPECT_EQ(Paints.Count, 0);
  Button.SetDown(true);
  QApplication::processEvents();
  EXPECT_EQ(Paints.Count, 1);
  EXPECT_EQ(Clicks.count(), 0);  // setting Down is no click
}

TEST_F(DButtonTest, PressedButtonLooksClearlyDifferent) {
  const QImage Up = Button.grab().toImage();
  Button.SetDown(true);
  const QImage Down = Button.grab().toImage();
  // The sample point is 8 pixels in from the left edge, at mid height; down must be more than 20
  // grey levels darker.
  const QPoint Face(8, Button.height() / 2);
  EXPECT_LT(qGray(Down.pixel(Face)) + 20, qGray(Up.pixel(Face)));
}

TEST_F(DButtonTest, SmallButtonsKeepSquareCornersLargerOnesAreRounded) {
  Button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Button));
  EXPECT_FALSE(Button.IsSmall());
  EXPECT_FALSE(Button.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(Button.mask().contains(Button.rect().center()));
  // At 22 x 22 the mask is empty, so corners stay square; 23 x 22 already counts as large.
  Button.resize(22, 22);
  EXPECT_TRUE(Button.IsSmall());
  EXPECT_TRUE(Button.mask().isEmpty());
  Button.resize(23, 22);
  EXPECT_FALSE(Button.IsSmall());
}

TEST(DButtonDefaults, NewButtonIsATabStopOf75By25) {
  TDButton Button;
  EXPECT_EQ(Button.size(), QSize(75, 25));
  EXPECT_EQ(Button.focusPolicy(), Qt::StrongFocus);
  EXPECT_FALSE(Button.Down());
  EXPECT_FALSE(Button.AutoChange());
  EXPECT_EQ(Button.Highlight(), THighlight::hlUnderlight);
}
}  // namespace
