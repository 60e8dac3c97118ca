/*
 * Checks that Ctrl+A selects all the text in TDEdit and in TDMemo, and that the read-only face
 * paints the base in the button colour.
 */
#include "controls/DEdit.h"

#include <gtest/gtest.h>

#include <QTest>

#include "controls/DMemo.h"

namespace {
TEST(DEdit, CtrlASelectsTheWholeText) {
  TDEdit Edit;
  Edit.setText("$3F8+3");
  Edit.setCursorPosition(2);
  QTest::keyClick(&Edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Edit.selectedText(), "$3F8+3");
  // The typed letter replaces the whole selection.
  QTest::keyClick(&Edit, Qt::Key_B);  // other keys as usual
  EXPECT_EQ(Edit.text(), "b");
}

TEST(DEdit, ReadOnlyFaceTakesTheButtonColour) {
  TDEdit Edit;
  Edit.SetReadOnlyFace();
  EXPECT_TRUE(Edit.isReadOnly());
  EXPECT_EQ(Edit.palette().color(QPalette::Base), Edit.palette().color(QPalette::Button));
}

TEST(DMemo, CtrlASelectsAllLines) {
  TDMemo Memo;
  Memo.setPlainText("1000\n2000\n3000");
  QTest::keyClick(&Memo, Qt::Key_A, Qt::ControlModifier);
  // QTextCursor reports line breaks in a selection as U+2029, the paragraph separator.
  EXPECT_EQ(Memo.textCursor().selectedText(), QString("1000\u20292000\u20293000"));
}
}  // namespace
