/*
 * Checks a caption-showing label: rewriting an unchanged caption causes no repaint while a changed
 * one causes exactly one. A lowered bevel with right alignment puts the text on the right under a
 * darker top edge, and a raised bevel with left alignment reverses both. An Alt accelerator in the
 * caption moves focus to the linked control only while that control is enabled. The defaults of a
 * new label are checked too.
 */
#include "controls/DLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "controls/PaintCounter.h"

namespace {
// True when some pixel in the columns [From, To) is much darker than the face.
bool HasInk(const QImage& Picture, int From, int To) {
  // Four pixel rows at the top and at the bottom are skipped so the bevel lines are never taken
  // for text; a gray level below 100 of 255 counts as ink.
  for (int X = From; X < To; ++X)
    for (int Y = 4; Y < Picture.height() - 4; ++Y)
      if (qGray(Picture.pixel(X, Y)) < 100) return true;
  return false;
}

TEST(DLabel, WritingTheSameCaptionCausesNoRepaint) {
  TDLabel Label;
  Label.SetCaption("123");
  Label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Label));
  // The pending events, including the first paint after exposure, are handled before the counter
  // is attached, so that paint is not counted.
  QApplication::processEvents();
  TPaintCounter Paints(&Label);
  for (int i = 0; i < 1000; ++i) Label.SetCaption("123");
  QApplication::processEvents();
  EXPECT_EQ(Paints.Count, 0);
  // After a thousand identical writes, the label also reports no fill still owed.
  EXPECT_FALSE(Label.NeedFill());
  Label.SetCaption("124");
  QApplication::processEvents();
  // One changed caption gives exactly one paint.
  EXPECT_EQ(Paints.Count, 1);
}

TEST(DLabel, ValueLookIsSunkenAndRightAligned) {
  TDLabel Label;
  Label.resize(81, 17);
  Label.SetBevelOuter(TBevelCut::bvLowered);
  Label.SetAlignment(Qt::AlignRight);
  Label.SetCaption("1000");
  const QImage Picture = Label.grab().toImage();
  // With a width of 81, right-aligned "1000" must land in columns 50 to 79, while columns 2 to 39
  // stay blank.
  EXPECT_TRUE(HasInk(Picture, 50, 80));
  EXPECT_FALSE(HasInk(Picture, 2, 40));
  // Sunken: the top-left edge is darker than the bottom-right one.
  EXPECT_LT(qGray(Picture.pixel(10, 0)), qGray(Picture.pixel(10, 16)));

  Label.SetBevelOuter(TBevelCut::bvRaised);
  Label.SetAlignment(Qt::AlignLeft);
  const QImage Raised = Label.grab().toImage();
  // Raised reverses the comparison: row 0 is lighter than row 16, the bottom row of the 17-pixel
  // height.
  EXPECT_GT(qGray(Raised.pixel(10, 0)), qGray(Raised.pixel(10, 16)));
  EXPECT_TRUE(HasInk(Raised, 2, 30));
}

TEST(DLabel, AcceleratorFocusesTheEnabledFocusControl) {
  QWidget Window;
  auto* Layout = new QVBoxLayout(&Window);
  auto* Label = new TDLabel;
  auto* Other = new QLineEdit;
  auto* Target = new QLineEdit;
  Layout->addWidget(Label);
  Layout->addWidget(Other);
  Layout->addWidget(Target);
  Label->SetCaption("&Port");
  Label->SetFocusControl(Target);
  Window.show();
  QApplication::setActiveWindow(&Window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  Other->setFocus();

  // Alt+P matches the '&' before 'P' in "&Port".
  QTest::keyClick(&Window, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(Target->hasFocus());

  Other->setFocus();
  Target->setEnabled(false);
  // With the target disabled, the accelerator must leave focus on the other edit.
  QTest::keyClick(&Window, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(Other->hasFocus());
}

TEST(DLabel, NewLabelDefaults) {
  TDLabel Label;
  EXPECT_EQ(Label.size(), QSize(64, 64));
  EXPECT_EQ(Label.BevelOuter(), TBevelCut::bvRaised);
  EXPECT_EQ(Label.Alignment(), Qt::AlignLeft);
  EXPECT_TRUE(Label.Caption().isEmpty());
}
}  // namespace
