/*
 * Exercises a tabbed page control holding eleven sheets, each named after its caption with the
 * spaces removed. At narrowing widths, the tabs must wrap into rows without overlapping each other
 * or the right edge. A click on a tab selects its page and emits Change once with that index.
 * Ctrl+Tab wraps from the last page to the first. An index outside 0..10 leaves no page active
 * until a tab is clicked.
 */
#include "controls/DPageControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
struct DPageControlTest : ::testing::Test {
  DPageControlTest() {
    // Sheet names drop the spaces, so "Get R" becomes "GetR" and "In 8" becomes "In8".
    for (const char* Caption : {"Common", "Test", "Probe", "Generator", "Get R", "Get U", "Get H", "Get F", "Get C",
                                "In 8", "Out 8"})
      Pages.AddSheet(QString(Caption).remove(' '), Caption);
  }
  TDPageControl Pages;
};

TEST_F(DPageControlTest, TabsWrapToRowsAndStayInsideTheControl) {
  Pages.show();
  for (int Width : {631, 300, 120}) {
    Pages.resize(Width, 300);
    QApplication::processEvents();
    const TDTabRows* Tabs = Pages.Tabs();
    int Rows = 0;
    for (int i = 0; i < Tabs->Count(); ++i) {
      const QRect Tab = Tabs->TabRect(i);
      // QRect::right() is inclusive, so the last usable column is Width - 1.
      EXPECT_LE(Tab.right(), Width - 1) << Width << " " << i;
      for (int j = 0; j < i; ++j) EXPECT_FALSE(Tab.intersects(Tabs->TabRect(j))) << Width << " " << i << " " << j;
      // The row is derived from the tab's bottom edge; with a tab 20 pixels high and a bottom of
      // 39, this gives 39 / 20 + 1 = 2 rows.
      Rows = std::max(Rows, Tab.bottom() / Tab.height() + 1);
    }
    EXPECT_EQ(Rows, Tabs->RowCount());
    if (Width == 300) {
      // At 300 pixels, the eleven captions must need more than one row.
      EXPECT_GT(Tabs->RowCount(), 1);
    }
    // The pages start below the last row.
    EXPECT_GE(Pages.Sheet(0)->mapTo(&Pages, QPoint(0, 0)).y(), Tabs->height());
  }
}

TEST_F(DPageControlTest, ClickingATabShowsItsPage) {
  Pages.resize(631, 300);
  QSignalSpy Changes(&Pages, &TDPageControl::Change);
  // Tab 4 is "Get R".
  QTest::mouseClick(Pages.Tabs(), Qt::LeftButton, {}, Pages.Tabs()->TabRect(4).center());
  EXPECT_EQ(Pages.ActivePageIndex(), 4);
  EXPECT_EQ(Pages.Sheet(4)->objectName(), "GetR");
  ASSERT_EQ(Changes.count(), 1);
  EXPECT_EQ(Changes[0][0].toInt(), 4);
}

TEST_F(DPageControlTest, CtrlTabStepsThroughThePagesAround) {
  Pages.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Pages));
  Pages.Sheet(0)->setFocus();
  Pages.SetActivePageIndex(10);
  // From the last page, index 10, Ctrl+Tab wraps to page 0.
  QTest::keyClick(Pages.Sheet(10), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Pages.ActivePageIndex(), 0);
}
}  // namespace

namespace {
TEST_F(DPageControlTest, AnIndexOfNoPageLeavesNoPageActiveUntilATabIsChosen) {
  Pages.resize(631, 300);
  Pages.show();
  // 11 is one past the last page, and -1 and 99 are out of range as well; page 2 is made active
  // first each time so its hiding can be seen.
  for (int Index : {11, -1, 99}) {
    Pages.SetActivePageIndex(2);
    Pages.SetActivePageIndex(Index);
    EXPECT_EQ(Pages.ActivePageIndex(), -1) << Index;
    EXPECT_EQ(Pages.Tabs()->CurrentIndex(), -1) << Index;
    EXPECT_FALSE(Pages.Sheet(2)->isVisible()) << Index;
  }
  QTest::mouseClick(Pages.Tabs(), Qt::LeftButton, {}, Pages.Tabs()->TabRect(3).center());
  EXPECT_EQ(Pages.ActivePageIndex(), 3);
  EXPECT_TRUE(Pages.Sheet(3)->isVisible());
}
}  // namespace
