/*
 * Sets up a form's menu in one call, doing nothing when the form has no menu. The common items are
 * added first, so the pictures and the tool panel are set up on a menu that already holds them.
 */
#include "frame/FormMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "frame/CommonMenu.h"
#include "frame/GlobalOptionsDialog.h"
#include "frame/MenuLook.h"
#include "frame/MenuPanel.h"

namespace {
QWidget* FirstMenu(QWidget* Form) {
  // A menu bar comes before any pop-up menu.
  if (auto* Bar = Form->findChild<QMenuBar*>()) return Bar;
  return Form->findChild<QMenu*>();
}
}  // namespace

void SetupFormMenu(QWidget* Form) {
  QWidget* Menu = FirstMenu(Form);
  if (!Menu) return;
  CreateCommonMenu(Menu);
  SetMenuPictures(Menu);
  if (auto* Panel = Form->findChild<QWidget*>("PanelTool")) MirrorMenuToPanel(Menu, Panel);
  ApplyWindowBackgroundColor();
}
