/*
 * Tests the file dialog helpers. Filter descriptions become Qt name filters. CreateFileDialog
 * builds a non-native QFileDialog, and ExecuteFileDialog runs it: it starts from a stored name
 * such as "%HOME%/..." and writes the choice back in stored form. A bare name gets the chosen
 * filter's extension before any question about replacing a file. ExecuteFile opens a file on a
 * worker thread, asks on the window thread when opening fails, and retries.
 */
#include "frame/FileDialog.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

#include "HookScope.h"
#include "services/FileFixture.h"
#include "frame/ExecuteFile.h"

namespace {
using FileDialogTest = FileFixture;

TEST_F(FileDialogTest, FiltersBecomeQtNameFilters) {
  // Each filter becomes "caption (patterns)"; AnyFilesFilter puts a combined "Any" entry first,
  // and "All Files" always comes last.
  EXPECT_EQ(NameFilters(TextAndAllFilesFilter()), (QStringList{"Text file (*.txt)", "All Files (*.*)"}));
  EXPECT_EQ(NameFilters(AnyFilesFilter({"dat", "vcd"}, {"Probe", "Dump"})),
            (QStringList{"Any (*.dat *.vcd)", "Probe (*.dat)", "Dump (*.vcd)", "All Files (*.*)"}));
}

// A name completed in the name field and confirmed at once: the completion list must not stay on
// screen once the dialog is gone.
TEST_F(FileDialogTest, TheCompletionListGoesWithTheDialog) {
  std::unique_ptr<QFileDialog> Dialog(CreateFileDialog(nullptr, "OpenDialog1", false, TextFileFilter()));
  Put(Root + "home/list.txt", "x");
  QWidget* Popup = nullptr;
  // A zero-delay timer fires once the dialog's own event loop is running inside ExecuteFileDialog.
  QTimer::singleShot(0, [&] {
    auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(Name, nullptr);
    ASSERT_NE(Name->completer(), nullptr);
    Name->setText("li");
    // The prefix is set and complete() called directly so the list pops up without real typing.
    Name->completer()->setCompletionPrefix("li");
    Name->completer()->complete();
    Popup = Name->completer()->popup();
    static_cast<QDialog*>(Dialog.get())->accept();
  });
  std::string File = "%HOME%/list.txt";
  ExecuteFileDialog(*Dialog, File);
  ASSERT_NE(Popup, nullptr);
  EXPECT_FALSE(Popup->isVisible());
}

TEST_F(FileDialogTest, TheDialogStartsAtTheNameAndGivesItsStoredForm) {
  std::unique_ptr<QFileDialog> Dialog(CreateFileDialog(nullptr, "SaveDialog1", true, TextFileFilter()));
  EXPECT_TRUE(Dialog->testOption(QFileDialog::DontUseNativeDialog));
  QString Folder, Proposed;
  // The runner records the folder and name the dialog was given, then picks Data/new.txt and
  // returns true, as if the user had confirmed.
  const THookScope<TFileDialogRunner> Runner(SetFileDialogRunner, [&](QFileDialog& Shown) {
    Folder = Shown.directory().absolutePath() + "/";
    Proposed = Shown.selectedFiles().value(0);
    Shown.setDirectory(QString::fromStdString(ExeDir + "Data"));
    Shown.selectFile("new.txt");
    return true;
  });
  std::filesystem::create_directory(ExeDir + "Data");
  std::string Name = "%HOME%/missing/deeper/list.txt";  // the folders do not exist yet
  ASSERT_TRUE(ExecuteFileDialog(*Dialog, Name));
  // The missing folders are dropped, so the dialog opens in the home folder, the part of the path
  // that exists.
  EXPECT_EQ(Folder.toStdString(), Root + "home/");
  EXPECT_TRUE(Proposed.endsWith("/list.txt"));
  EXPECT_EQ(Name, "Data/new.txt");  // inside the program's folder: relative
  // A runner returning false acts as a cancel: ExecuteFileDialog returns false and leaves Name
  // unchanged.
  SetFileDialogRunner([](QFileDialog&) { return false; });
  EXPECT_FALSE(ExecuteFileDialog(*Dialog, Name));
  EXPECT_EQ(Name, "Data/new.txt");
}

// The real dialog, answered by typing a name and pressing Enter as a user would.
TEST_F(FileDialogTest, TheRealDialogTakesATypedName) {
  std::unique_ptr<QFileDialog> Dialog(CreateFileDialog(nullptr, "SaveDialog1", true, TextFileFilter()));
  QTimer::singleShot(0, Dialog.get(), [&] {
    auto* Edit = Dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(Edit, nullptr);
    Edit->setText("typed.txt");
    QTest::keyClick(Edit, Qt::Key_Return);
  });
  // An absolute path under the home folder comes back in its "%HOME%" form.
  std::string Name = Root + "home/list.txt";
  ASSERT_TRUE(ExecuteFileDialog(*Dialog, Name));
  EXPECT_EQ(Name, "%HOME%/typed.txt");
}

// A bare name gets the extension of the filter the user chose, before the dialog asks whether
// to replace a file of that name.
TEST_F(FileDialogTest, ABareNameGetsTheChosenFiltersExtension) {
  std::unique_ptr<QFileDialog> Dialog(
      CreateFileDialog(nullptr, "SaveDialog1", true, AnyFilesFilter({"dat", "vcd"}, {"Data", "Value Change Dump"})));
  Put(Root + "home/old.vcd", "old");
  bool AskedToReplace = false;
  // Type arms the next dialog run: it picks a filter with arrow keys as a user would, types the
  // name, queues an answer to a replace question and presses Return.
  const auto Type = [&](const char* Name, int Filter) {
    QTimer::singleShot(0, Dialog.get(), [&, Name, Filter] {
      auto* Types = Dialog->findChild<QComboBox*>("fileTypeCombo");
      ASSERT_NE(Types, nullptr);
      while (Types->currentIndex() < Filter) QTest::keyClick(Types, Qt::Key_Down);  // as a user picks a filter
      while (Types->currentIndex() > Filter) QTest::keyClick(Types, Qt::Key_Up);
      auto* Edit = Dialog->findChild<QLineEdit*>("fileNameEdit");
      Edit->setText(Name);
      // This timer is queued before Return is pressed, so it runs inside the message box's own
      // loop, if Return opens one, and answers Yes.
      QTimer::singleShot(0, Dialog.get(), [&] {  // the question about replacing, if any
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          AskedToReplace = true;
          Box->button(QMessageBox::Yes)->click();
        }
      });
      QTest::keyClick(Edit, Qt::Key_Return);
    });
  };
  std::string Name = Root + "home/x";
  // Filter indices follow the list Any, Data, Value Change Dump, All Files, so 2 means *.vcd.
  Type("typed_as_vcd", 2);  // Any, Data, Value Change Dump
  ASSERT_TRUE(ExecuteFileDialog(*Dialog, Name));
  EXPECT_EQ(Name, "%HOME%/typed_as_vcd.vcd");
  Type("bare", 0);  // Any: its first extension
  ASSERT_TRUE(ExecuteFileDialog(*Dialog, Name));
  EXPECT_EQ(Name, "%HOME%/bare.dat");
  // old.vcd already exists, so this run must ask about replacing it.
  Type("old", 2);
  ASSERT_TRUE(ExecuteFileDialog(*Dialog, Name));
  EXPECT_EQ(Name, "%HOME%/old.vcd");
  EXPECT_TRUE(AskedToReplace);
  Type("as_typed", 3);  // All Files: no extension is added
  ASSERT_TRUE(ExecuteFileDialog(*Dialog, Name));
  EXPECT_EQ(Name, "%HOME%/as_typed");
}

TEST_F(FileDialogTest, ExecuteFileAsksOnTheWindowThreadAndRetries) {
  int Tries = 0;
  std::vector<std::string> Opened;
  // The opener fails on the first call, when Tries becomes 1, and succeeds on the second, so
  // exactly one retry happens.
  const THookScope<TShellOpener> Opener(SetShellOpener, [&](const std::string& Target, const std::string&) {
    Opened.push_back(Target);
    return ++Tries > 1;
  });
  bool AskedOnWindowThread = false;
  Presenter.Answer = [&](const TIgnore&) {
    AskedOnWindowThread = QThread::currentThread() == qApp->thread();
    return "&Retry";
  };
  SetPaths({{"DOCS", Root + "docs"}});
  QPointer<QThread> Worker = ExecuteFile("%DOCS%/manual.pdf");
  // The test waits up to 500 × 10 ms, 5 seconds, for the QPointer to turn null when the worker
  // deletes itself.
  for (int i = 0; i < 500 && Worker; ++i) QTest::qWait(10);
  EXPECT_TRUE(Worker.isNull());  // ended and deleted itself
  EXPECT_EQ(Opened, (std::vector<std::string>(2, Root + "docs/manual.pdf")));
  EXPECT_TRUE(AskedOnWindowThread);
  // The log records the name as given, with the "%DOCS%" placeholder, not the expanded path.
  EXPECT_EQ(Log.Lines.front().first, "ShellExecute %DOCS%/manual.pdf ");
}
}  // namespace
