// Menu pictures found by item name, the measured size of the items the program draws, and the
// tool bar that mirrors a menu.

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolButton>

#include "services/FileFixture.h"
#include "settings/GlobalOptions.h"
#include "frame/MenuLook.h"
#include "frame/MenuPanel.h"

namespace {
// The fixture gives a main window whose menu bar takes the test menus, plus an Images folder under
// GraphDir where PutPicture saves square PNGs named after items.
struct MenuLookTest : FileFixture {
  MenuLookTest() { std::filesystem::create_directories(GraphDir + "Images"); }
  QMenu* AddTop(const char* Name) {
    // The caption drops the last character of the object name, so "Options1" shows as "Options".
    QMenu* Menu = Window.menuBar()->addMenu(QString(Name).chopped(1));
    Menu->setObjectName(Name);
    return Menu;
  }
  static QAction* AddItem(QMenu* Menu, const char* Name, const QString& Caption, bool Picture = true) {
    QAction* Item = Menu->addAction(Caption);
    Item->setObjectName(Name);
    // Items made with a picture carry a red 16 by 16 icon of their own.
    if (Picture) {
      QPixmap Square(16, 16);
      Square.fill(Qt::red);
      Item->setIcon(QIcon(Square));
    }
    return Item;
  }
  void PutPicture(const char* Name, int Size, Qt::GlobalColor Color) {
    QImage Picture(Size, Size, QImage::Format_ARGB32);
    Picture.fill(Color);
    ASSERT_TRUE(Picture.save(QString::fromStdString(GraphDir + "Images/" + Name + ".png")));
  }
  QMainWindow Window;
};

TEST_F(MenuLookTest, ItemsGetThePictureOfTheLongestNameThatExistsAt16Pixels) {
  PutPicture("View", 48, Qt::green);
  PutPicture("ViewLog", 20, Qt::blue);
  Put(GraphDir + "Images/Broken.png", "not a picture");
  QMenu* Options = AddTop("Options1");
  QAction* LogFile = AddItem(Options, "ViewLogFile1", "View Log File", false);
  QAction* Ini = AddItem(Options, "ViewIniFile1", "View Options File", false);
  QAction* Broken = AddItem(Options, "Broken1", "Broken", false);
  QAction* None = AddItem(Options, "Nothing1", "Nothing", false);
  QAction* Own = AddItem(Options, "View2", "Own picture");
  const qint64 OwnPicture = Own->icon().cacheKey();
  // ViewLogFile1 must find ViewLog.png (blue) before View.png, while ViewIniFile1 finds only
  // View.png (green). Both the 20 and the 48 pixel pictures must come out at 16 by 16.
  SetMenuPictures(Window.menuBar());
  const auto Color = [](const QAction* Item) { return Item->icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
  EXPECT_EQ(Color(LogFile), QColor(Qt::blue));  // ViewLog.png
  EXPECT_EQ(Color(Ini), QColor(Qt::green));     // View.png
  EXPECT_EQ(Ini->icon().availableSizes().value(0), QSize(16, 16));
  EXPECT_EQ(MenuPicture("ViewLogFile1").size(), QSize(16, 16));
  // A file that is not a valid picture, and a name with no file, both leave the item without an
  // icon.
  EXPECT_TRUE(Broken->icon().isNull());
  EXPECT_TRUE(None->icon().isNull());
  // View2 would match View.png, but an item that already has an icon keeps it.
  EXPECT_EQ(Own->icon().cacheKey(), OwnPicture);
  EXPECT_NE(dynamic_cast<TMenuItemStyle*>(Options->style()), nullptr);
  EXPECT_EQ(dynamic_cast<TMenuItemStyle*>(Window.menuBar()->style()), nullptr);  // the bar keeps its drawing
}

TEST_F(MenuLookTest, ItemsAreMeasuredByCaptionShortcutAndSubmenu) {
  TMenuItemStyle Style;
  QStyleOptionMenuItem Item;
  Item.font = QFont("DejaVu Sans", 9);
  const QFontMetrics Metrics(Item.font);
  // The expected height is 5 pixels plus the bounding height of the sample text in the item's
  // font.
  const int Line = 5 + Metrics.boundingRect("Wg").height();
  Item.menuItemType = QStyleOptionMenuItem::Normal;
  Item.text = "E&xit\tAlt+F4";
  // The text splits at the tab into "E&xit" and "Alt+F4"; the ampersand takes no width, as the
  // next checks compare against plain "Exit".
  const QSize Exit = Style.sizeFromContents(QStyle::CT_MenuItem, &Item, {}, nullptr);
  EXPECT_EQ(Exit.height(), Line);
  Item.text = "Exit";
  const int Bare = Style.sizeFromContents(QStyle::CT_MenuItem, &Item, {}, nullptr).width();
  EXPECT_EQ(Bare, 22 + Metrics.horizontalAdvance("Exit") + 8);  // picture column, caption, margin
  EXPECT_EQ(Exit.width() - Bare, Metrics.horizontalAdvance("Alt+F4") + 8);
  Item.menuItemType = QStyleOptionMenuItem::SubMenu;
  // A submenu item is 8 pixels wider than a plain item with the same caption.
  EXPECT_EQ(Style.sizeFromContents(QStyle::CT_MenuItem, &Item, {}, nullptr).width() - Bare, 8);
  Item.menuItemType = QStyleOptionMenuItem::Separator;
  // A separator is 11 pixels high.
  EXPECT_EQ(Style.sizeFromContents(QStyle::CT_MenuItem, &Item, {}, nullptr).height(), 11);
}

TEST_F(MenuLookTest, TheFrameOfAMarkedItemIsWhollyInsideTheItem) {
  // An item is only a few pixels higher than its picture: the frame round the picture must still
  // show all four sides.
  ResetGlobalOptions();
  GlobalOptions[goWindowBackgroundTexture].Num = 0;
  TMenuItemStyle Style;
  QStyleOptionMenuItem Item;
  Item.font = QFont("DejaVu Sans");
  Item.font.setPixelSize(11);
  Item.menuItemType = QStyleOptionMenuItem::Normal;
  Item.checkType = QStyleOptionMenuItem::Exclusive;
  Item.checked = true;
  Item.state = QStyle::State_Enabled;
  Item.text = "Information";
  Item.palette.setColor(QPalette::Window, Qt::white);
  Item.palette.setColor(QPalette::WindowText, Qt::blue);
  Item.palette.setColor(QPalette::Dark, Qt::black);
  Item.rect = QRect(QPoint(0, 0), Style.sizeFromContents(QStyle::CT_MenuItem, &Item, {}, nullptr));
  QImage Drawn(Item.rect.size(), QImage::Format_RGB32);
  Drawn.fill(Qt::white);
  {
    QPainter Painter(&Drawn);
    Style.drawControl(QStyle::CE_MenuItem, &Item, &Painter, nullptr);
  }
  // The rows that hold a horizontal line of the frame: its top and its bottom.
  int Lines = 0;
  // A row counts as a frame line when at least 16 of the first 22 pixels, the picture column, are
  // black. The text is blue and the background white, so only the frame can supply those pixels.
  for (int y = 0; y < Drawn.height(); ++y) {
    int Black = 0;
    for (int x = 0; x < 22; ++x) Black += Drawn.pixelColor(x, y) == QColor(Qt::black);
    Lines += Black >= 16;
  }
  // Exactly two such rows means the top and the bottom of the frame are both drawn inside the
  // item's rectangle at an 11 pixel font.
  EXPECT_EQ(Lines, 2) << "item " << Drawn.width() << " x " << Drawn.height();
  ResetGlobalOptions();
}

TEST_F(MenuLookTest, TheToolBarMirrorsItemsWithPicturesGroupBySubmenu) {
  QMenu* File = AddTop("File1");
  QAction* Open = AddItem(File, "Open1", "&Open...");
  Open->setShortcut(QKeySequence("Ctrl+O"));
  Open->setData(7);
  AddItem(File, "ViewFile1", "View File");
  File->addSeparator();
  AddItem(File, "Exit1", "Exit");
  QMenu* Options = AddTop("Options1");
  AddItem(Options, "Sounds1", "Sounds...");
  AddItem(Options, "Plain1", "Without picture", false);
  AddItem(Options, "Hidden1", "Hidden")->setVisible(false);
  QMenu* Sub = Options->addMenu("Deeper");
  Sub->setObjectName("Deeper1");
  AddItem(Sub, "Zoom1", "Zoom");
  AddItem(AddTop("Help1"), "About", "About...");
  QMenu* Empty = AddTop("Edit1");
  AddItem(Empty, "Nothing1", "Nothing", false);

  QWidget Panel;
  Panel.setObjectName("PanelTool");
  Panel.resize(300, 26);
  // Each mirrored item becomes a tool button named after it with "I" appended. Each group ends
  // with a bevel named after its menu with "Bevel" appended, so Deeper1Bevel comes before
  // Options1Bevel.
  MirrorMenuToPanel(Window.menuBar(), &Panel);
  QStringList Names;
  QList<int> Lefts;
  for (QObject* Child : Panel.children())
    if (auto* Widget = qobject_cast<QWidget*>(Child)) {
      Names << Widget->objectName();
      Lefts << Widget->x();
    }
  EXPECT_EQ(Names, QStringList({"Open1I", "File1Bevel", "Zoom1I", "Deeper1Bevel", "Options1Bevel"}));
  // Buttons are 22 wide and bevels 7, so the lefts are 0, 22, 22+7=29, 29+22=51 and 51+7=58.
  EXPECT_EQ(Lefts, QList<int>({0, 22, 29, 51, 58}));
  auto* Button = Panel.findChild<QToolButton*>("Open1I");
  EXPECT_EQ(Button->size(), QSize(22, 22));
  // A 22 pixel button in the 26 pixel panel sits centred at y 2.
  EXPECT_EQ(Button->y(), 2);
  // The tool tip is the caption without the ampersand, followed by the shortcut in brackets. The
  // action's data becomes the Tag property, and the button shows no text.
  EXPECT_EQ(Button->toolTip(), "Open... (Ctrl+O)");
  EXPECT_EQ(Button->property("Tag").toInt(), 7);
  EXPECT_TRUE(Button->text().isEmpty());
  EXPECT_EQ(Panel.findChild<QFrame*>("File1Bevel")->size(), QSize(7, 22));
  int Opened = 0;
  QObject::connect(Open, &QAction::triggered, [&Opened] { ++Opened; });
  Panel.show();
  // Clicking the mirrored button triggers the menu action itself.
  QTest::mouseClick(Button, Qt::LeftButton);
  EXPECT_EQ(Opened, 1);
}
}  // namespace
