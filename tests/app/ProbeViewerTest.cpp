#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include <climits>

#include "ProbeViewerFixture.h"
#include "VirtualEscapeKey.h"
#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"
#include "controls/DLabel.h"
#include "frame/InputInteger.h"
#include "instruments/Probe.h"
#include "clock/Clock.h"

namespace {

TEST_F(ProbeViewerTest, ASecondProbeClickBringsTheSameWindowForward) {
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}});
  TfProbe* Viewer = OpenViewer();
  ASSERT_NE(Viewer, nullptr);
  EXPECT_TRUE(Viewer->isVisible());
  EXPECT_EQ(Viewer->windowTitle(), "Probe");
  Viewer->SetProbeZoom(33);
  Viewer->close();  // closing only hides it
  EXPECT_FALSE(Viewer->isVisible());
  EXPECT_EQ(OpenViewer(), Viewer);
  EXPECT_TRUE(Viewer->isVisible());
  EXPECT_EQ(OpenViewer(), Viewer);
  EXPECT_EQ(ProbeZoom, 33);
  EXPECT_EQ(ProbeRecordCount, 2);
  EXPECT_EQ(Main->findChildren<TfProbe*>().size(), 1);
}

// Minimized, the viewer comes back and forward with the next click.
TEST_F(ProbeViewerTest, AMinimizedViewerComesBackWithTheNextClick) {
  TfProbe* Viewer = OpenViewer();
  Viewer->showMinimized();
  ASSERT_TRUE(Viewer->isMinimized());
  EXPECT_EQ(OpenViewer(), Viewer);
  EXPECT_FALSE(Viewer->isMinimized());
  EXPECT_TRUE(Viewer->isVisible());
}

// A capture shorter than the recording scrolled to its end: the view is brought within the new
// records (traces and labels show), and the picture shown is of them, not of the recording before.
TEST_F(ProbeViewerTest, AShorterCaptureIsShownFromWithinItsRecords) {
  const QColor CtsBlue(0, 60, 255);
  const auto Blue = [&](const QImage& Picture) {  // CTS above its low row: changes or high runs
    const TProbeLayout View = Main->Probe->fProbe->Layout();
    int Count = 0;
    for (int X = 32; X < Picture.width(); ++X)
      Count += CountIn(Picture, X, View.RowOfLevel(1, 3), View.RowOfLevel(0, 3) - 1, CtsBlue);
    return Count;
  };
  std::vector<TStat> Long;
  for (int i = 0; i < 5000; ++i) Long.push_back({i * 1000LL, {0, 0, 0, uint8_t(i & 1)}});
  Records(Long);
  TfProbe* Viewer = OpenViewer();
  (void)Viewer->ImageP->grab();
  Viewer->ImageP->ScrollTo(INT_MAX, 0);  // the end of the long recording
  ASSERT_GT(Viewer->ImageP->OfsX(), 90000);
  ShowPage(pgProbe);
  Main->Common->ComboBoxInt->setEditText("100");
  TVirtualClock Clock{1000000000, 1000};
  TVirtualEscapeKey Escape;
  Escape.Hold(Clock.NowNs + 20000000);  // a capture of 20 to 40 ms: 40 to 80 changes of CTS
  QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton);
  ASSERT_GT(ProbeRecordCount, 20);
  ASSERT_LT(ProbeRecordCount, 200);
  EXPECT_LE(Viewer->Layout().ColumnX(0), 32);
  EXPECT_GE(Viewer->Layout().ColumnX(ProbeRecordCount - 1), 0) << "the last record is in view";
  (void)Viewer->ImageP->grab();  // what the screen shows now
  EXPECT_GT(Blue(Viewer->ImageP->Bitmap()), 100);

  // The same when hidden meanwhile: shown again by "Probe", it shows the records of now.
  for (TStat& Record : Long) std::swap(Record.Inp[0], Record.Inp[3]);  // DCD changes, CTS stays low
  Records(Long);
  Viewer->Redraw();
  (void)Viewer->ImageP->grab();
  Viewer->ImageP->ScrollTo(INT_MAX, 0);
  (void)Viewer->ImageP->grab();
  ASSERT_EQ(Blue(Viewer->ImageP->Bitmap()), 0);
  Viewer->hide();
  Records({{0, {0, 0, 0, 1}}, {1000, {0, 0, 0, 0}}});
  OpenViewer();
  (void)Viewer->ImageP->grab();
  EXPECT_GT(Blue(Viewer->ImageP->Bitmap()), 10);
}

// A recording wider than the view's 32-bit offsets (1.2e9 pixels; at zoom 100 that is 12 million
// records) scrolls by columns, and its last record can be reached and measured.
TEST_F(ProbeViewerTest, EveryRecordIsReachableAtEveryZoom) {
  const int32_t Count = 1200000, Zoom = 1000;  // a stored zoom above the menu's, for a smaller store
  ProbeRecords.resize(size_t(Count));
  for (int32_t i = 0; i < Count; ++i) ProbeRecords[size_t(i)] = {int64_t(i) * 500000, {0, 0, 0, uint8_t(i & 1)}};
  ProbeRecordCount = Count;
  PerformanceFrequency = 1000000000;
  TfProbe* Viewer = DrawnViewer(2500, 220);
  Viewer->SetProbeZoom(Zoom);
  Viewer->ImagePFill();
  EXPECT_EQ(Viewer->ImageP->ScrollStepX(), Zoom);
  Viewer->ImageP->ScrollTo(INT_MAX, 0);  // the scroll bar's end
  Viewer->ImagePFill();
  const TProbeLayout End = Viewer->Layout();
  EXPECT_GE(End.ColumnX(Count - 1), 0);
  EXPECT_LT(End.ColumnX(Count - 1), 2500) << "the last column is in view";
  Viewer->PlaceCursor(false, int(End.ColumnX(Count - 1)) + 1);
  EXPECT_EQ(Viewer->Cursors.A, Count - 1);
  EXPECT_EQ(Viewer->LabelReadout->text(), "A 599.9995 s");
  QTest::keyClick(Viewer->ImageP, Qt::Key_Left);  // one column back
  EXPECT_EQ(Viewer->Layout().O, End.O - Zoom);
  Viewer->ImageP->PageScrollH(-1);  // a page: as many whole columns as the view shows
  EXPECT_EQ(Viewer->Layout().O, End.O - 3 * Zoom);
  Trigger(Viewer, "Fit1");  // the pixels fit again
  EXPECT_EQ(Viewer->ImageP->ScrollStepX(), 1);
  Viewer->ImageP->ScrollTo(INT_MAX, 0);
  EXPECT_LT(Viewer->Layout().ColumnX(Count - 1), 2500);
}

TEST_F(ProbeViewerTest, AChangeIsASlantedStrokeInItsOwnBandOnly) {
  Records({{10, {1, 0, 1, 0}}, {20, {1, 1, 1, 0}}});  // only RI changes at record 1
  const QImage& Picture = DrawnViewer(303, 220)->ImageP->Bitmap();
  ASSERT_EQ(Picture.size(), QSize(303, 220));
  // Record 1's column is x 52 to 71; the RI band runs from row 35, high at 37, low at 67.
  EXPECT_EQ(Picture.pixelColor(52, 67), RiGreen);
  EXPECT_EQ(Picture.pixelColor(71, 37), RiGreen);
  EXPECT_GT(CountIn(Picture, 61, 38, 66, RiGreen), 0);   // the stroke crosses the band
  EXPECT_EQ(CountIn(Picture, 45, 38, 66, RiGreen), 0);   // record 0: a low run, nothing between
  EXPECT_EQ(Picture.pixelColor(45, 67), RiGreen);
  EXPECT_EQ(Picture.pixelColor(61, 2), DcdRed);          // DCD stays high: a run at its top row
  EXPECT_EQ(CountIn(Picture, 61, 3, 34, DcdRed), 0);
  EXPECT_EQ(Picture.pixelColor(80, 2), QColor(Picture.pixelColor(80, 20)));  // nothing after the last record
}

TEST_F(ProbeViewerTest, AnEmptyStoreShowsTheGridNamesAndCountsOnly) {
  ChangeCounts[1] = 0;
  const QImage& Picture = DrawnViewer(303, 220)->ImageP->Bitmap();
  const QColor Face = Picture.pixelColor(40, 20);
  EXPECT_EQ(Picture.pixelColor(40, 32), QColor(Picture.pixelColor(0, 32)));  // the DCD baseline
  EXPECT_NE(Picture.pixelColor(40, 32), Face);
  for (int Y = 0; Y < 220; ++Y)
    for (int X = 40; X < 303; ++X) {
      if (Y == 32 || Y == 67 || Y == 102 || Y == 137 || (X - 12) % 20 == 0) continue;  // grid
      ASSERT_EQ(Picture.pixelColor(X, Y), Face) << X << "," << Y;
    }
  int Name = 0;  // the name "DCD", in red (its edges blend into the face)
  for (int X = 3; X < 25; ++X)
    for (int Y = 5; Y < 20; ++Y) Name += Picture.pixelColor(X, Y).red() > 200 && Picture.pixelColor(X, Y).blue() < 100;
  EXPECT_GT(Name, 0);
}

TEST_F(ProbeViewerTest, LabelsStartInTheirColumnOnTheirRow) {
  PerformanceFrequency = 1000;
  std::vector<TStat> List;
  for (int i = 0; i < 12; ++i) List.push_back({i * 1000LL, {uint8_t(i & 1), 0, 0, 0}});
  Records(List);
  const QImage& Picture = DrawnViewer(303, 220)->ImageP->Bitmap();
  const QColor Face = Picture.pixelColor(20, 150);
  const auto TextIn = [&](int Left, int Right, int Top) {  // dark pixels of the labels
    int Count = 0;
    for (int X = Left; X <= Right; ++X)
      for (int Y = Top; Y < Top + 16; ++Y) Count += Picture.pixelColor(X, Y).lightness() < Face.lightness() / 2;
    return Count;
  };
  EXPECT_GT(TextIn(33, 38, 140), 0);   // "0" of record 0 on the first row
  EXPECT_EQ(TextIn(0, 31, 140), 0);    // nothing left of the first record
  EXPECT_GT(TextIn(133, 138, 156), 0); // "5" of record 5 on the second row
  EXPECT_EQ(TextIn(133, 138, 140), 0);
}

TEST_F(ProbeViewerTest, SelectAppliesValuesLiveAndFitComesBack) {
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}, {30, {0, 1, 0, 0}}});
  TfProbe* Viewer = OpenViewer();
  std::vector<int> Applied;
  SetInputIntegerRunner([&](TfInputInteger& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), "Zoom");
    EXPECT_EQ(Dialog.EditValue->text(), "20");
    Dialog.EditValue->setText("30+5");  // number entry: an expression
    QTest::mouseClick(Dialog.ButtonApply, Qt::LeftButton);
    Applied.push_back(ProbeZoom);
    Dialog.EditValue->setText("101");  // above the maximum: refused, explained, nothing applied
    QTest::mouseClick(Dialog.ButtonOK, Qt::LeftButton);
    EXPECT_FALSE(Dialog.LabelError->isHidden());
    EXPECT_EQ(ProbeZoom, 35);
    Dialog.EditValue->setText("100");
    QTest::mouseClick(Dialog.ButtonOK, Qt::LeftButton);
    return Dialog.result() == QDialog::Accepted;
  });
  Trigger(Viewer, "Select1");
  EXPECT_EQ(Applied, std::vector<int>{35});
  EXPECT_EQ(ProbeZoom, 100);
  QApplication::processEvents();
  Viewer->ImagePFill();
  EXPECT_EQ(Viewer->ImageP->UserArea().Right, 3 * 100 + 96);
  EXPECT_EQ(Viewer->Layout().ColumnX(1) - Viewer->Layout().ColumnX(0), 100);

  SetInputIntegerRunner([&](TfInputInteger& Dialog) {  // tried, then cancelled: the zoom goes back
    Dialog.EditValue->setText("7");
    QTest::mouseClick(Dialog.ButtonApply, Qt::LeftButton);
    EXPECT_EQ(ProbeZoom, 7);
    return false;
  });
  Trigger(Viewer, "Select1");
  EXPECT_EQ(ProbeZoom, 100);
  Trigger(Viewer, "Fit1");
  EXPECT_EQ(ProbeZoom, 20);
}

TEST_F(ProbeViewerTest, TheRealZoomDialogRunsAndAnswers) {
  TfProbe* Viewer = OpenViewer();
  QTimer::singleShot(0, [] {
    auto* Dialog = qobject_cast<TfInputInteger*>(QApplication::activeModalWidget());
    ASSERT_NE(Dialog, nullptr);
    Dialog->EditValue->setText("");  // empty: the default
    QTest::mouseClick(Dialog->ButtonApply, Qt::LeftButton);
    Dialog->EditValue->setText("42");
    QTest::keyClick(Dialog->EditValue, Qt::Key_Return);
  });
  Viewer->SetProbeZoom(9);
  Trigger(Viewer, "Select1");
  EXPECT_EQ(ProbeZoom, 42);
}

TEST_F(ProbeViewerTest, CloseEmptiesTheStoreAndTheCounters) {
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}});
  ChangeCounts[0] = 5;
  TfProbe* Viewer = OpenViewer();
  Trigger(Viewer, "Close1");
  EXPECT_EQ(ProbeRecordCount, 0);
  EXPECT_EQ(ProbeRecords.capacity(), 0u);
  EXPECT_EQ(ChangeCounts[0], 0);
  EXPECT_EQ(Main->Probe->LabelStatCount->Caption(), "0");
}

// Open and Close at a look of a running capture would leave the capture going on into the file's
// records or an emptied store: they wait, greyed, until the capture ends.
TEST_F(ProbeViewerTest, OpenAndCloseWaitForARunningCaptureToEnd) {
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}});
  Chosen = Root + "home/two.dat";
  TfProbe* Viewer = OpenViewer();
  Trigger(Viewer, "SaveAs1");
  ShowPage(pgProbe);  // the signal sources
  Main->Common->ComboBoxInt->setEditText("25");
  QTest::mouseClick(Main->Common->ButtonApplyToScreen, Qt::LeftButton);
  ASSERT_TRUE(Main->Common->ButtonApplyToScreen->Down());
  TVirtualClock Clock{1000000000, 1000};
  bool Offered = true;
  WhenHandled([&] { return Clock.NowNs >= 30000000; }, [&] {
    Viewer->File1->popup(Viewer->mapToGlobal(QPoint(0, 0)));
    Offered = Viewer->Open1->isEnabled() || Viewer->Close1->isEnabled();
    Viewer->File1->close();
    Trigger(Viewer, "Open1");
    Trigger(Viewer, "Close1");
    WhenHandled([&] { return Clock.NowNs >= 60000000; }, [&] { QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton); });
  });
  QTest::mouseClick(Main->Probe->ButtonProbe, Qt::LeftButton);  // runs until the click above
  EXPECT_FALSE(Offered);
  // One capture of 1 kHz on CTS from its start: no record of the file, none lost to Close.
  EXPECT_NEAR(ProbeRecordCount, 2 * 80, 4);
  EXPECT_EQ(ChangeCounts[3], ProbeRecordCount);
  ASSERT_GT(ProbeRecordCount, 0);
  EXPECT_LT(ProbeRecords[0].Tim, 1000000);
  EXPECT_TRUE(Viewer->Open1->isEnabled());
  EXPECT_TRUE(Viewer->Close1->isEnabled());
  Trigger(Viewer, "Open1");  // after the capture the file opens
  EXPECT_EQ(ProbeRecordCount, 2);
}

TEST_F(ProbeViewerTest, SaveAndOpenAreInTheViewersFileMenu) {
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}, {30, {0, 1, 0, 0}}});
  TfProbe* Viewer = OpenViewer();
  Chosen = Root + "home/run.dat";
  Trigger(Viewer, "SaveAs1");
  EXPECT_EQ(Proposed, UserAppDir + "Log.dat");  // the default at first
  EXPECT_EQ(ProbeFileName, "%HOME%/run.dat");
  ClearProbeRecords();
  Trigger(Viewer, "Open1");
  EXPECT_EQ(ProbeRecordCount, 3);
  EXPECT_EQ(Main->Probe->LabelStatCount->Caption(), "3");
  Chosen.clear();
  Trigger(Viewer, "Open1");  // cancelled: the records stay
  EXPECT_EQ(ProbeRecordCount, 3);
  EXPECT_TRUE(Errors.isEmpty());
}

// Open offers the form it reads; the text export cannot be opened and leaves the capture held.
TEST_F(ProbeViewerTest, OpenOffersAndReadsOnlyTheBinaryForm) {
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}, {30, {0, 1, 0, 0}}});
  TfProbe* Viewer = OpenViewer();
  EXPECT_EQ(Viewer->OpenDialog1->nameFilters(), (QStringList{"Data Files (*.dat)", "All Files (*.*)"}));
  Chosen = Root + "home/export.txt";
  Trigger(Viewer, "SaveAs1");
  Chosen = Root + "home/bare";  // the first filter's extension is added
  Trigger(Viewer, "SaveAs1");
  EXPECT_TRUE(std::filesystem::exists(Root + "home/bare.dat"));
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}});
  Chosen = Root + "home/export.txt";
  Trigger(Viewer, "Open1");
  EXPECT_EQ(ProbeRecordCount, 2);
  ASSERT_FALSE(Reported().isEmpty());
  EXPECT_TRUE(Reported().back().contains("cannot be opened")) << Reported().back().toStdString();
  Chosen = Root + "home/bare.dat";
  Trigger(Viewer, "Open1");
  EXPECT_EQ(ProbeRecordCount, 3);
}

TEST_F(ProbeViewerTest, TheChosenNameIsTheFileSavedAndOpened) {
  SetPaths({{"LOGNAME", "root"}});
  Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}});
  TfProbe* Viewer = OpenViewer();
  Chosen = Root + "home/run_%LOGNAME%.dat";
  Trigger(Viewer, "SaveAs1");
  EXPECT_TRUE(std::filesystem::exists(Chosen));
  EXPECT_FALSE(std::filesystem::exists(Root + "home/run_root.dat"));
  Put(Root + "home/run_root.dat", "unrelated");
  ClearProbeRecords();
  Trigger(Viewer, "Open1");
  EXPECT_EQ(ProbeRecordCount, 2);
  EXPECT_EQ(Read(Root + "home/run_root.dat"), "unrelated");
}

// A file that cannot be read is reported, and the recording held before stays: a wrong or
// damaged file must not cost a capture.
TEST_F(ProbeViewerTest, AFileThatCannotBeReadKeepsTheRecordingHeld) {
  Put(Root + "bad.dat", "DataCount=-5\r\n");
  Put(Root + "picture.dat", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(300, '\x7f'));
  const std::pair<const char*, int> Cases[] = {{"bad.dat", 1},       // a refused count: the error box
                                               {"gone.dat", 0},      // not opened: the file layer reports
                                               {"picture.dat", 0}};  // no recording: reported as such
  TfProbe* Viewer = OpenViewer();
  for (const auto& [Name, ErrorBoxes] : Cases) {
    Records({{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}});
    ChangeCounts[0] = 2;
    Main->Probe->LabelStatCount->SetCaption("2");
    Errors.clear();
    Chosen = Root + Name;
    Trigger(Viewer, "Open1");
    EXPECT_EQ(ProbeRecordCount, 2) << Name;
    ASSERT_GE(ProbeRecords.size(), 2u) << Name;
    EXPECT_EQ(ProbeRecords[1].Tim, 20) << Name;
    EXPECT_EQ(ChangeCounts[0], 2) << Name;
    EXPECT_EQ(Main->Probe->LabelStatCount->Caption(), "2") << Name;
    EXPECT_EQ(Errors.size(), ErrorBoxes) << Name;
  }
  EXPECT_TRUE(Errors.isEmpty() || Errors.first().contains("bad.dat"));
}

// A 1 kHz square wave on CTS counted at 1 GHz: a change every 500 us.
TEST_F(ProbeViewerTest, CursorsPlacedWithTheMouseMeasureOnePeriod) {
  PerformanceFrequency = 1000000000;
  std::vector<TStat> List;
  for (int i = 0; i < 40; ++i) List.push_back({5000 + i * 500000LL, {1, 0, 1, uint8_t(i & 1)}});
  Records(List);
  TfProbe* Viewer = DrawnViewer(600, 220);
  QTest::mouseClick(Viewer->ImageP, Qt::LeftButton, {}, QPoint(74, 50));  // near record 2 (x 72)
  EXPECT_EQ(Viewer->windowTitle(), "Probe - A 0.001 s");
  QTest::mouseClick(Viewer->ImageP, Qt::LeftButton, Qt::ShiftModifier, QPoint(110, 50));  // near record 4
  EXPECT_EQ(Viewer->windowTitle(), "Probe - A 0.001 s, B 0.002 s, \u0394t 0.001 s, 1/\u0394t 1000 Hz");
  // The title is cut at the window's first width: a status line shows the readout in full too.
  ASSERT_NE(Viewer->StatusReadout, nullptr);
  EXPECT_FALSE(Viewer->StatusReadout->isHidden());
  Viewer->StatusReadout->showMessage("");  // as a menu item's empty hint does
  EXPECT_EQ(Viewer->LabelReadout->text(), "A 0.001 s, B 0.002 s, \u0394t 0.001 s, 1/\u0394t 1000 Hz");
  Viewer->ImagePFill();
  const QColor Text = Viewer->palette().color(QPalette::WindowText);
  EXPECT_GT(CountIn(Viewer->ImageP->Bitmap(), 72, 0, 120, Text), 20);  // cursor A: a dashed line
  EXPECT_GT(CountIn(Viewer->ImageP->Bitmap(), 112, 0, 120, Text), 20);

  Viewer->CursorMenu->setProperty("cursorX", 92);  // the context menu's entry, at record 3
  Viewer->CursorB1->trigger();
  EXPECT_EQ(Viewer->Cursors.B, 3);
  Viewer->ClearCursors1->trigger();
  EXPECT_EQ(Viewer->windowTitle(), "Probe");
  EXPECT_TRUE(Viewer->StatusReadout->isHidden());  // the diagram has the whole height again
  Trigger(Viewer, "Close1");
  QTest::mouseClick(Viewer->ImageP, Qt::LeftButton, {}, QPoint(74, 50));  // no records, no cursor
  EXPECT_EQ(Viewer->windowTitle(), "Probe");
}

// A capture replaces the records under the cursors without telling the viewer: the next picture
// and the title measure the records then shown, not those of the capture before.
TEST_F(ProbeViewerTest, TheReadoutFollowsANewCaptureWithTheNextPicture) {
  PerformanceFrequency = 1000000000;
  const auto SquareWave = [](int64_t HalfPeriod) {
    std::vector<TStat> List;
    for (int i = 0; i < 40; ++i) List.push_back({i * HalfPeriod, {0, 0, 0, uint8_t(i & 1)}});
    Records(List);
  };
  SquareWave(500000);  // 1 kHz
  TfProbe* Viewer = DrawnViewer(600, 220);
  Viewer->PlaceCursor(false, 72);   // record 2
  Viewer->PlaceCursor(true, 112);   // record 4
  EXPECT_EQ(Viewer->windowTitle(), "Probe - A 0.001 s, B 0.002 s, \u0394t 0.001 s, 1/\u0394t 1000 Hz");
  SquareWave(50000);  // the next capture: 10 kHz
  Viewer->ImagePFill();
  EXPECT_EQ(Viewer->windowTitle(), "Probe - A 0.0001 s, B 0.0002 s, \u0394t 0.0001 s, 1/\u0394t 10000 Hz");
}

TEST_F(ProbeViewerTest, CtrlWheelZoomsAboutTheMouse) {
  std::vector<TStat> List(100, TStat{0, {0, 0, 0, 0}});
  Records(List);
  TfProbe* Viewer = DrawnViewer(300, 220);
  const auto Turn = [&](int X, int Delta, Qt::KeyboardModifiers Keys) {
    QWheelEvent Wheel(QPointF(X, 50), Viewer->ImageP->mapToGlobal(QPointF(X, 50)), {}, {0, Delta}, Qt::NoButton, Keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewer->ImageP, &Wheel);
  };
  Viewer->ImageP->ScrollTo(200, 0);
  Turn(132, 120, Qt::ControlModifier);  // x 132 is record 15's edge
  EXPECT_EQ(ProbeZoom, 24);
  EXPECT_DOUBLE_EQ(Viewer->Layout().PlaceAtX(132), 15);
  Turn(132, -240, Qt::ControlModifier);
  EXPECT_EQ(ProbeZoom, 17);
  EXPECT_DOUBLE_EQ(Viewer->Layout().PlaceAtX(132), 15);
  for (int i = 0; i < 40; ++i) Turn(132, -120, Qt::ControlModifier);
  EXPECT_EQ(ProbeZoom, MinProbeZoom);
  Viewer->SetProbeZoom(500);  // a stored zoom beyond "Select": zooming in must not narrow it
  Turn(132, 120, Qt::ControlModifier);
  EXPECT_EQ(ProbeZoom, 500);
  Turn(132, -120, Qt::ControlModifier);
  EXPECT_EQ(ProbeZoom, MaxProbeZoom);
  Viewer->SetProbeZoom(20);
  const int Before = Viewer->ImageP->OfsX();
  Turn(100, -120, Qt::NoModifier);  // the plain wheel scrolls along the time axis
  EXPECT_GT(Viewer->ImageP->OfsX(), Before);
}
}  // namespace
