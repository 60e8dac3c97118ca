#include <QPlainTextEdit>

#include "PathsWindowFixture.h"
#include "controls/DEdit.h"
#include "controls/DMemo.h"

namespace {
struct ResultListsTest : TPathsWindowFixture {
  QString List(const char* Name) { return Find<QPlainTextEdit>(Name)->toPlainText(); }
};

TEST_F(ResultListsTest, AddCopiesTheResultFieldsAsTheyAre) {
  Main->GetR->EditRR->ShowText("4.7E5");
  QTest::mouseClick(Button("ButtonAddR"), Qt::LeftButton);
  Main->GetR->EditRR->ShowText("");
  QTest::mouseClick(Button("ButtonAddR"), Qt::LeftButton);  // an empty field is a line too
  EXPECT_EQ(List("MemoR"), "4.7E5\n\n");
  for (TDEdit* Edit : {Main->GetU->EditUCTS, Main->GetU->EditUDSR, Main->GetU->EditURI, Main->GetU->EditUDCD}) Edit->ShowText(Edit->objectName());
  QTest::mouseClick(Button("ButtonAddU"), Qt::LeftButton);
  EXPECT_EQ(List("MemoU"), "EditUCTS\n");  // the CTS voltage only
  for (TDEdit* Edit : {Main->GetF->EditFDCD, Main->GetF->EditFRI, Main->GetF->EditFDSR, Main->GetF->EditFCTS}) Edit->ShowText("0");
  QTest::mouseClick(Button("ButtonAddF"), Qt::LeftButton);  // a run that found no edges
  EXPECT_EQ(List("MemoF"), "0\n0\n0\n0\n");
  Main->GetC->EditGetC->ShowText("1E-6");
  QTest::mouseClick(Button("ButtonAddC"), Qt::LeftButton);
  EXPECT_EQ(List("MemoC"), "1E-6\n");
}

// An empty result is a line too, also the first of a list, and so is a line typed without break.
TEST_F(ResultListsTest, EveryAddedFieldIsALineOfTheSavedFile) {
  Main->GetC->EditGetC->ShowText("");  // a failed Get C
  QTest::mouseClick(Button("ButtonAddC"), Qt::LeftButton);
  Main->GetC->EditGetC->ShowText("1E-6");
  QTest::mouseClick(Button("ButtonAddC"), Qt::LeftButton);
  Chosen = Root + "c.txt";
  QTest::mouseClick(Button("ButtonSaveAsC"), Qt::LeftButton);
  EXPECT_EQ(Read(Chosen), "\xEF\xBB\xBF" "\r\n1E-6\r\n");
  Main->GetR->EditRR->ShowText("");
  QTest::mouseClick(Button("ButtonAddR"), Qt::LeftButton);
  Chosen = Root + "r.txt";
  QTest::mouseClick(Button("ButtonSaveAsR"), Qt::LeftButton);
  EXPECT_EQ(Read(Chosen), "\xEF\xBB\xBF" "\r\n");
  Main->GetU->MemoU->setPlainText("typed");
  Main->GetU->EditUCTS->ShowText("5");
  QTest::mouseClick(Button("ButtonAddU"), Qt::LeftButton);
  EXPECT_EQ(List("MemoU"), "typed\n5\n");
}

TEST_F(ResultListsTest, SaveAsWritesOneLinePerResult) {
  Main->GetR->MemoR->setPlainText("470000\nµ 1.5");
  Chosen = UserAppDir + "MemoR.txt";
  QTest::mouseClick(Button("ButtonSaveAsR"), Qt::LeftButton);
  EXPECT_EQ(Proposed, UserAppDir + "MemoR.txt");
  EXPECT_EQ(Read(Chosen), "\xEF\xBB\xBF" "470000\r\n\xC2\xB5 1.5\r\n");
  Main->GetR->MemoR->setPlainText("1");
  QTest::mouseClick(Button("ButtonSaveAsR"), Qt::LeftButton);  // the same name again: replaced
  EXPECT_EQ(Read(Chosen), "\xEF\xBB\xBF" "1\r\n");
  Chosen = Root + "in8.txt";
  QTest::mouseClick(Button("ButtonSaveAsIn8"), Qt::LeftButton);  // an empty list
  EXPECT_EQ(Read(Chosen), "\xEF\xBB\xBF");
  Chosen.clear();
  Main->GetC->MemoC->setPlainText("x");
  QTest::mouseClick(Button("ButtonSaveAsC"), Qt::LeftButton);  // cancelled
  EXPECT_FALSE(std::filesystem::exists(UserAppDir + "MemoC.txt"));
  EXPECT_TRUE(MessageHistory.empty());
}

// "%LANG%" in a chosen name is part of the name, not the value of LANG.
TEST_F(ResultListsTest, TheChosenNameIsTheFileWritten) {
  SetPaths({{"LANG", "C.UTF-8"}});
  Put(Root + "home/report_C.UTF-8.txt", "unrelated");
  Main->GetR->MemoR->setPlainText("470000");
  Chosen = Root + "home/report_%LANG%.txt";
  QTest::mouseClick(Button("ButtonSaveAsR"), Qt::LeftButton);
  EXPECT_EQ(Read(Root + "home/report_%LANG%.txt"), "\xEF\xBB\xBF" "470000\r\n");
  EXPECT_EQ(Read(Root + "home/report_C.UTF-8.txt"), "unrelated");
}

TEST_F(ResultListsTest, AFileThatCannotBeWrittenIsReportedAndTheListStays) {
  Main->GetU->MemoU->setPlainText("3.3");
  Chosen = Root + "MemoU.txt";
  std::filesystem::create_directory(Chosen);  // a folder of that name cannot be replaced by a file
  QTest::mouseClick(Button("ButtonSaveAsU"), Qt::LeftButton);
  EXPECT_EQ(List("MemoU"), "3.3");
  ASSERT_FALSE(Reported().isEmpty());
  EXPECT_TRUE(Reported().back().contains("Is a directory")) << Reported().back().toStdString();
}
}  // namespace
