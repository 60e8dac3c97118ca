// Windows, controls and menu items in the options file: their keys, what they store, and that
// loading fires none of their change signals.

#include "bindings/RWControls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWidget>

#include "controls/DButton.h"
#include "controls/DImage.h"
#include "services/FileFixture.h"

namespace {

// Each test works on an options file under the fixture's Root. Controls are written into it with
// Save true and read back with Save false.
class RWControlsTest : public FileFixture {
protected:
  RWControlsTest() : Ini(Root + "home/Lintavo.ini") {}
  // "-" as the default tells a key that was never written apart from one stored empty.
  std::string Stored(const std::string& Section, const std::string& Key) { return Ini.ReadString(Section, Key, "-"); }
  TDIniFile Ini;
};

// ControlKey drops a known type prefix, in any letter case, and a trailing number; a name that is
// only a prefix, like "Edit", gives an empty key. "CheckBox" is not among the dropped prefixes, so
// "CheckBox1" keeps it.
TEST(RWControlKeys, PrefixesAndTrailingNumbersAreDropped) {
  const std::vector<std::pair<QString, std::string>> Controls = {
      {"ComboBoxRU", "RU"}, {"ButtonRun", "Run"}, {"DButtonApply", "Apply"}, {"dbuttonX", "X"},
      {"EditRR", "RR"}, {"MemoF", "F"}, {"Edit", ""}, {"CheckBox1", "CheckBox"}, {"Panel_12", "Panel"}};
  for (const auto& [Name, Key] : Controls) EXPECT_EQ(ControlKey(Name), Key) << Name.toStdString();
  // Menu items lose only a trailing run of digits together with an underscore before it; "Sound_"
  // keeps its underscore because no digits follow it, and "A1b2" keeps its inner digit.
  const std::vector<std::pair<QString, std::string>> Items = {
      {"Zoom1", "Zoom"}, {"Sound_2", "Sound"}, {"Sound_", "Sound_"}, {"Log", "Log"}, {"A1b2", "A1b"}, {"12", ""}};
  for (const auto& [Name, Key] : Items) EXPECT_EQ(MenuItemKey(Name), Key) << Name.toStdString();
}

TEST_F(RWControlsTest, ComboBoxesKeepIndexOrTextAndLoadingFiresNoChange) {
  QComboBox List;
  List.setObjectName("ComboBoxRU");
  List.addItems({"a", "b", "c"});
  List.setCurrentIndex(2);
  QComboBox Editable;
  Editable.setObjectName("ComboBoxText");
  Editable.setEditable(true);
  Editable.setCurrentText("typed");
  // A plain list stores its index, and an editable one stores its text. "ComboBoxRU" is stored
  // under "RU".
  RWComboBox(Ini, "Main", &List, true);
  RWComboBox(Ini, "Main", &Editable, true);
  EXPECT_EQ(Stored("Main", "RU"), "2");
  EXPECT_EQ(Stored("Main", "Text"), "typed");

  // The values change before loading so that the restore is visible, and the spies start only
  // after these changes, so they count only what the loading emits.
  List.setCurrentIndex(0);
  Editable.setCurrentText("other");
  // An editable box can report its text through two signals, so both are watched.
  QSignalSpy IndexChanged(&List, &QComboBox::currentIndexChanged), TextChanged(&Editable, &QComboBox::currentTextChanged),
      EditTextChanged(&Editable, &QComboBox::editTextChanged);
  RWComboBox(Ini, "Main", &List, false);
  RWComboBox(Ini, "Main", &Editable, false);
  EXPECT_EQ(List.currentIndex(), 2);
  EXPECT_EQ(Editable.currentText(), "typed");
  EXPECT_EQ(IndexChanged.count() + TextChanged.count() + EditTextChanged.count(), 0);
  // Loading blocks the box's signals; if they stayed blocked, later user changes would reach no
  // handler.
  EXPECT_FALSE(List.signalsBlocked()) << "the change handler is back afterwards";

  // Index 7 does not exist among the three items, so the loaded value leaves the current index at
  // 2.
  Ini.WriteString("Main", "RU", "7");  // beyond the items
  RWComboBox(Ini, "Main", &List, false);
  EXPECT_EQ(List.currentIndex(), 2);
}

TEST_F(RWControlsTest, EditsButtonsAndCheckBoxesLoadWithoutSignals) {
  QLineEdit Edit;
  Edit.setObjectName("EditRR");
  TDButton Button;
  Button.setObjectName("ButtonRun");
  QCheckBox Box;
  Box.setObjectName("CheckBoxSound");
  Edit.setText("4.7k");
  Button.SetDown(true);
  Box.setChecked(true);
  RWEdit(Ini, "Main", &Edit, true);
  RWButton(Ini, "Main", &Button, true);
  RWCheckBox(Ini, "Main", &Box, true);
  EXPECT_EQ(Stored("Main", "RR"), "4.7k");
  // A pressed button is stored as "1". "ButtonRun" loses its prefix, while the check box keeps its
  // whole name "CheckBoxSound".
  EXPECT_EQ(Stored("Main", "Run"), "1");
  EXPECT_EQ(Stored("Main", "CheckBoxSound"), "1");
  Edit.setText("");
  Button.SetDown(false);
  Box.setChecked(false);
  QSignalSpy Edited(&Edit, &QLineEdit::textChanged), Toggled(&Box, &QCheckBox::toggled);
  RWEdit(Ini, "Main", &Edit, false);
  RWButton(Ini, "Main", &Button, false);
  RWCheckBox(Ini, "Main", &Box, false);
  EXPECT_EQ(Edit.text(), "4.7k");
  EXPECT_TRUE(Button.Down());
  EXPECT_TRUE(Box.isChecked());
  EXPECT_EQ(Edited.count() + Toggled.count(), 0);
}

TEST_F(RWControlsTest, WindowBoundsAndStateRoundTrip) {
  QWidget Form;
  Form.setObjectName("fMain");
  Form.setGeometry(100, 120, 400, 300);
  // A minimized window is stored as wsNormal, so it does not start out of sight at the next run.
  Form.setWindowState(Qt::WindowMinimized);
  RWFormPos(Ini, &Form, true);
  EXPECT_EQ(Stored("fMain", "WindowState"), "wsNormal") << "a minimized window comes back normal";
  EXPECT_EQ(Stored("fMain", "Width"), "400");
  EXPECT_EQ(Stored("fMain", "Height"), "300");

  QWidget Again;
  Again.setObjectName("fMain");
  Again.setGeometry(0, 0, 10, 10);
  // The second window starts at a different size and place, so only the loading can give it 400 x
  // 300 and the first window's position.
  RWFormPos(Ini, &Again, false);
  EXPECT_EQ(Again.size(), QSize(400, 300));
  EXPECT_EQ(Again.pos(), Form.pos());
  EXPECT_EQ(Again.windowState(), Qt::WindowNoState);

  // The state name is matched regardless of letter case.
  Ini.WriteString("fMain", "WindowState", "WSMAXIMIZED");
  RWFormPos(Ini, &Again, false);
  EXPECT_TRUE(Again.windowState() & Qt::WindowMaximized);
  // With the section emptied, the save below shows exactly what a maximized window writes: its
  // state alone.
  Ini.DeleteSection("fMain");
  RWFormPos(Ini, &Again, true);
  EXPECT_EQ(Stored("fMain", "WindowState"), "wsMaximized");
  EXPECT_EQ(Stored("fMain", "Width"), "-") << "a maximized window writes no bounds";
  EXPECT_EQ(Stored("fMain", "Left"), "-");
}

// A damaged or hand-edited size must not make a window (and the picture behind it) gigabytes large.
TEST_F(RWControlsTest, StoredSizeBeyondTheScreensIsHeldToThem) {
  QWidget Form;
  Form.setObjectName("fProbe");
  // Width overflows a 32-bit integer and Height is far larger than any screen; both must end up at
  // the available desktop size.
  Ini.WriteString("fProbe", "Width", "99999999999");
  Ini.WriteString("fProbe", "Height", "2000000");
  RWFormPos(Ini, &Form, false);
  const QSize Desktop = Form.screen()->availableVirtualGeometry().size();
  EXPECT_EQ(Form.size(), Desktop);
  // Saving after the clamp writes the clamped width, not the stored one.
  RWFormPos(Ini, &Form, true);
  EXPECT_EQ(Stored("fProbe", "Width"), std::to_string(Desktop.width()));
}

// A stored width of 0 hid the viewer for good, and a place beyond every screen left the window
// out of the user's reach: both come back where the user sees them.
TEST_F(RWControlsTest, StoredSizeBelowTheMinimumAndPlaceOffTheScreensComeBack) {
  QWidget Form;
  Form.setObjectName("fProbe");
  // The expected lower height bound below is this minimum, and the lower width bound is 100.
  Form.setMinimumHeight(192);
  const QRect Work = Form.screen()->availableGeometry();
  // The cases are: zero size; negative sizes with the extreme int positions; a place far above and
  // to the left; and a place far to the right.
  const struct {
    const char *Width, *Height, *Left, *Top;
  } Cases[] = {{"0", "0", "10", "10"}, {"-5", "-100", "-2147483648", "2147483647"}, {"300", "200", "-5000", "-5000"},
               {"300", "200", "100000", "40"}};
  for (const auto& Case : Cases) {
    Ini.WriteString("fProbe", "Width", Case.Width);
    Ini.WriteString("fProbe", "Height", Case.Height);
    Ini.WriteString("fProbe", "Left", Case.Left);
    Ini.WriteString("fProbe", "Top", Case.Top);
    RWFormPos(Ini, &Form, false);
    EXPECT_GE(Form.width(), 100) << Case.Width;
    EXPECT_GE(Form.height(), 192) << Case.Height;
    // The window counts as within reach when its top-left corner lies in the available area of its
    // screen.
    EXPECT_TRUE(Work.contains(Form.geometry().topLeft()) && Work.intersects(Form.geometry()))
        << Case.Left << ", " << Case.Top;
    RWFormPos(Ini, &Form, true);
    // The repaired size is what gets saved, so a bad stored size does not survive the next save.
    EXPECT_GE(std::stoi(Stored("fProbe", "Width")), 100) << "the hidden size is not saved back";
  }
  // A valid place inside the work area must be kept exactly, not re-centred.
  Ini.WriteString("fProbe", "Left", std::to_string(Work.x() + 5));
  Ini.WriteString("fProbe", "Top", std::to_string(Work.y() + 7));
  RWFormPos(Ini, &Form, false);
  EXPECT_EQ(Form.pos(), QPoint(Work.x() + 5, Work.y() + 7)) << "a place on a screen stays as it is";
}

TEST_F(RWControlsTest, WindowWithoutStoredPlaceIsCentredAndAFixedOneKeepsItsSize) {
  QWidget Form;
  Form.setObjectName("fAbout");
  // A fixed size marks a window that stores only its place. With nothing stored it is centred: on
  // a 1920 x 1040 work area at (0, 0), 200 x 100 goes to (860, 470).
  Form.setFixedSize(200, 100);
  RWFormPos(Ini, &Form, false);
  const QRect Work = Form.screen()->availableGeometry();
  EXPECT_EQ(Form.pos(), QPoint(Work.x() + (Work.width() - 200) / 2, Work.y() + (Work.height() - 100) / 2));
  RWFormPos(Ini, &Form, true);
  EXPECT_EQ(Stored("fAbout", "WindowState"), "-") << "a window of fixed size keeps no state";
  EXPECT_EQ(Stored("fAbout", "Width"), "-");
  EXPECT_NE(Stored("fAbout", "Left"), "-");

  EXPECT_FALSE(Form.isVisible());
  // RWFormPosV also loads visibility, and with no Visible key it shows the window.
  RWFormPosV(Ini, &Form, false);
  EXPECT_TRUE(Form.isVisible()) << "shown by default";
  Ini.WriteBool("fAbout", "Visible", false);
  RWFormPosV(Ini, &Form, false);
  EXPECT_FALSE(Form.isVisible());
}

TEST_F(RWControlsTest, MenuItemsKeepCheckMarksAndSubItemChoices) {
  QMenu Menu;
  QAction* Sound = Menu.addAction("Sound");
  Sound->setObjectName("Sound_2");
  Sound->setCheckable(true);
  Sound->setChecked(true);
  QAction* Level = Menu.addAction("Level");
  Level->setObjectName("LogLevel1");
  QMenu Levels;
  QActionGroup Group(&Levels);
  for (const char* Caption : {"Debug", "Information", "Warning"}) {
    QAction* Item = Levels.addAction(Caption);
    Item->setCheckable(true);
    Group.addAction(Item);
  }
  Level->setMenu(&Levels);

  bool On = false;
  int32_t Chosen = 2;
  uint8_t State = wsMaximized;
  // When saving, the menu versions also copy the check mark into the variable: On becomes true.
  RWBoolM(Ini, "Menu", Sound, On, true);
  // "LogLevel1" loses its trailing digit, so the number is stored under "LogLevel". The enum is
  // stored under "WindowState" as its name, although the item is the same one.
  RWNumM(Ini, "Menu", Level, Chosen, true, true);
  RWEnumM(Ini, "Menu", Level, WindowStateInfo, State, true);
  EXPECT_TRUE(On) << "taken from the check mark";
  EXPECT_EQ(Stored("Menu", "Sound"), "1");
  EXPECT_EQ(Stored("Menu", "LogLevel"), "2");
  EXPECT_EQ(Stored("Menu", "WindowState"), "wsMaximized");

  Sound->setChecked(false);
  RWMenuItem(Ini, "Menu", Sound, false);
  EXPECT_TRUE(Sound->isChecked());
  Chosen = 0;
  // Loading sets Chosen back to 2 and checks the sub-item at that index.
  RWNumM(Ini, "Menu", Level, Chosen, false, true);
  EXPECT_EQ(Chosen, 2);
  EXPECT_TRUE(Levels.actions()[2]->isChecked());
  // The test expects wsMinimized to check the second sub-item of the level menu.
  Ini.WriteString("Menu", "WindowState", "wsMinimized");
  RWEnumM(Ini, "Menu", Level, WindowStateInfo, State, false);
  EXPECT_TRUE(Levels.actions()[1]->isChecked());
  // 9 is beyond the three sub-items: the variable still takes 9, but no check mark moves.
  Ini.WriteString("Menu", "LogLevel", "9");
  RWNumM(Ini, "Menu", Level, Chosen, false, true);
  EXPECT_EQ(Chosen, 9);
  EXPECT_TRUE(Levels.actions()[1]->isChecked()) << "no sub-item of that index: the check stays";
}

TEST_F(RWControlsTest, ListViewColumnsAndListBoxSelectionsRoundTrip) {
  QTreeWidget View;
  View.setObjectName("ListViewResults");
  View.setColumnCount(3);
  View.header()->setSectionsMovable(true);
  View.header()->resizeSection(1, 77);
  // After the move, visual place 0 holds logical column 2, which is stored as Index0=2. Widths are
  // keyed by the logical column, as in Width1=77.
  View.header()->moveSection(2, 0);  // shown: 2, 0, 1
  RWListView(Ini, &View, true);
  EXPECT_EQ(Stored("ListViewResults", "Width1"), "77");
  EXPECT_EQ(Stored("ListViewResults", "Index0"), "2");

  QTreeWidget Again;
  Again.setObjectName("ListViewResults");
  Again.setColumnCount(3);
  Again.header()->setSectionsMovable(true);
  // A fresh view with default widths and order must take both back from the file.
  RWListView(Ini, &Again, false);
  EXPECT_EQ(Again.header()->sectionSize(1), 77);
  for (int Place = 0; Place < 3; ++Place)
    EXPECT_EQ(Again.header()->logicalIndex(Place), View.header()->logicalIndex(Place)) << Place;

  QListWidget List;
  List.setObjectName("ListBoxPorts");
  List.setSelectionMode(QAbstractItemView::MultiSelection);
  List.addItems({"a", "b", "c"});
  List.item(1)->setSelected(true);
  // Each selected row n is stored as Index<n>=1.
  RWListBox(Ini, &List, true);
  EXPECT_EQ(Stored("ListBoxPorts", "Index1"), "1");
  List.clearSelection();
  RWListBox(Ini, &List, false);
  EXPECT_FALSE(List.item(0)->isSelected());
  EXPECT_TRUE(List.item(1)->isSelected());
}

TEST_F(RWControlsTest, ImageViewKeepsZoomOffsetsModeAndGrid) {
  QWidget Parent;
  Parent.setObjectName("fProbe");
  TDImage Image(&Parent);
  Image.setObjectName("DImage1");
  Image.SetDisplayMode(dmCustom);
  Image.SetZoom(2);
  Image.Grate = true;
  Image.Center = false;
  Image.GrateColor = QColor(0x12, 0x34, 0x56);
  // The section is the parent's name, a dot and the image's name. The grid colour is stored as its
  // RGB number: 0x123456 is 1193046.
  Image.Serialize(Ini, true);
  EXPECT_EQ(Stored("fProbe.DImage1", "Zoom"), "2");
  EXPECT_EQ(Stored("fProbe.DImage1", "DisplayMode"), "dmCustom");
  EXPECT_EQ(Stored("fProbe.DImage1", "GrateColor"), std::to_string(0x123456));

  TDImage Again(&Parent);
  Again.setObjectName("DImage1");
  Again.Serialize(Ini, false);
  EXPECT_EQ(Again.Zoom(), 2);
  EXPECT_EQ(Again.DisplayMode(), dmCustom);
  EXPECT_TRUE(Again.Grate);
  EXPECT_FALSE(Again.Center);
  EXPECT_EQ(Again.GrateColor, QColor(0x12, 0x34, 0x56));

  // Without a parent, the section is the image's name alone. The stored "two" is refused with one
  // reported message, and the zoom becomes 1 instead of keeping the 3 set before.
  TDImage Alone;
  Alone.setObjectName("DImage1");
  Ini.WriteString("DImage1", "Zoom", "two");
  Alone.SetZoom(3);
  Alone.Serialize(Ini, false);
  EXPECT_EQ(Alone.Zoom(), 1) << "a zoom number entry refuses is reported and the zoom is 1";
  EXPECT_EQ(Messages().size(), 1u);
}

}  // namespace
