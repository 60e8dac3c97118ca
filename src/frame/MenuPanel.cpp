/*
 * Mirrors menu commands onto a panel as a row of flat tool buttons. TPanelMirror walks the menu
 * tree depth first and skips the Help1 submenu. It places a button from left to right for each
 * visible leaf item that has an icon and that is neither a View item nor listed in MenuOnly. After
 * a submenu that produced buttons it adds a sunken vertical bevel, so the groups on the panel
 * follow the menu's structure. Each button triggers its item.
 */
#include "frame/MenuPanel.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int ButtonSize = 22;
constexpr int BevelWidth = 7;

// Items kept off the panel by object name, though they have pictures.
const char* const MenuOnly[] = {"Exit1",      "Register1",      "Unregister1", "DeleteFile1", "ShowSplashScreen1",
                                "PrinterSetup1", "FileExtensions1", "Sounds1",   "RegisterStartup1"};

bool Mirrored(const QAction* Item) {
  const QString Name = Item->objectName();
  return Item->isVisible() && !Item->isSeparator() && !Item->menu() && !Item->icon().isNull() &&
         !Name.startsWith("View") && std::none_of(std::begin(MenuOnly), std::end(MenuOnly), [&](const char* Only) { return Name == Only; });
}

// The hint: the caption without "&", and the shortcut in brackets when the item has one.
QString Hint(const QAction* Item) {
  QString Caption = Item->text();
  Caption.remove('&');
  if (!Item->shortcut().isEmpty()) Caption += " (" + Item->shortcut().toString(QKeySequence::NativeText) + ")";
  return Caption;
}

class TPanelMirror {
public:
  explicit TPanelMirror(QWidget* Panel) : FPanel(Panel) {}

  void Walk(const QList<QAction*>& Items) {
    for (QAction* Item : Items) {
      if (QMenu* Sub = Item->menu()) {
        if (Sub->objectName() == "Help1") continue;
        const int Before = FButtons;
        Walk(Sub->actions());
        // Comparing the count before and after the walk means a submenu that added no buttons
        // leaves no bevel.
        if (FButtons > Before) AddBevel(Sub->objectName() + "Bevel");
      } else if (Mirrored(Item)) {
        AddButton(Item);
      }
    }
  }

private:
  void AddButton(QAction* Item) {
    auto* Button = new QToolButton(FPanel);
    // Named after the item with "I" added, so each button can be found by its item's name.
    Button->setObjectName(Item->objectName() + "I");
    Button->setGeometry(FLeft, Top(), ButtonSize, ButtonSize);
    Button->setIcon(Item->icon());
    Button->setAutoRaise(true);  // the panel's colour, no frame until pointed at
    Button->setToolTip(Hint(Item));
    Button->setProperty("Tag", Item->data());
    // Clicking triggers the action, so the button runs whatever the menu item runs.
    QObject::connect(Button, &QToolButton::clicked, Item, &QAction::trigger);
    Button->show();
    FLeft += ButtonSize;
    ++FButtons;
  }

  void AddBevel(const QString& Name) {
    auto* Bevel = new QFrame(FPanel);
    Bevel->setObjectName(Name);
    Bevel->setFrameShape(QFrame::VLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(FLeft, Top(), BevelWidth, ButtonSize);
    Bevel->show();
    FLeft += BevelWidth;
  }

  // With a panel 30 px high the buttons sit at (30 - 22) / 2 = 4; a panel lower than 22 px puts
  // them at 0.
  int Top() const { return std::max(0, (FPanel->height() - ButtonSize) / 2); }

  QWidget* FPanel;
  int FLeft = 0;
  int FButtons = 0;
};
}  // namespace

void MirrorMenuToPanel(QWidget* Menu, QWidget* Panel) {
  if (!Menu || !Panel) return;
  // Each call starts a new mirror at left 0 and only adds widgets; it removes none that were
  // placed before.
  TPanelMirror(Panel).Walk(Menu->actions());
}
