/*
 * Checks the probe's file menu reached from the main window: the Probe button shows File1, SaveAs1
 * writes the records held, and Open1 reads them back, with each file dialog answered through
 * Chosen. The probe records are shared outside the window, so the destructor clears them.
 */
#include <QAction>
#include <QMenu>

#include "PathsWindowFixture.h"
#include "app/ProbeFiles.h"
#include "controls/DLabel.h"
#include "instruments/Probe.h"

namespace {
struct ProbeFilesTest : TPathsWindowFixture {
  ~ProbeFilesTest() override { ClearProbeRecords(); }
  void Trigger(const char* Action) { Main->findChild<QAction*>(Action)->trigger(); }
};

TEST_F(ProbeFilesTest, TheProbeButtonOffersSaveAndOpen) {
  QTest::mouseClick(Button("ButtonView"), Qt::LeftButton);
  EXPECT_TRUE(Main->ProbeFiles->File1->isVisible());
  Main->ProbeFiles->File1->close();
  ClearProbeRecords();
  ProbeRecords = {{10, {1, 0, 0, 0}}, {20, {0, 0, 0, 0}}, {30, {0, 1, 0, 0}}};
  ProbeRecordCount = 3;
  Chosen = Root + "home/run.dat";
  Trigger("SaveAs1");
  EXPECT_EQ(Proposed, UserAppDir + "Log.dat");  // the default at first
  // The stored name writes the home folder as %HOME%.
  EXPECT_EQ(Main->ProbeFiles->ProbeFileName, "%HOME%/run.dat");
  ClearProbeRecords();
  Chosen = Root + "home/run.dat";
  Trigger("Open1");
  EXPECT_EQ(ProbeRecordCount, 3);
  EXPECT_EQ(Main->LabelStatCount->Caption(), "3");
  Chosen.clear();
  Trigger("Open1");  // cancelled: the records stay
  EXPECT_EQ(ProbeRecordCount, 3);
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(ProbeFilesTest, ARefusedCountIsShownAndLeavesNoRecords) {
  Put(Root + "bad.dat", "DataCount=-5\r\n");
  ProbeRecords = {{10, {1, 0, 0, 0}}};
  ProbeRecordCount = 1;
  Chosen = Root + "bad.dat";
  Trigger("Open1");
  // A negative DataCount is refused and leaves no records and a count of 0.
  EXPECT_EQ(ProbeRecordCount, 0);
  EXPECT_EQ(Main->LabelStatCount->Caption(), "0");
  ASSERT_EQ(Errors.size(), 1);
}
}  // namespace
