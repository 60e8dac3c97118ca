#include "frame/FormMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "frame/CommonMenu.h"
#include "frame/GlobalOptionsDialog.h"

namespace {
QWidget* FirstMenu(QWidget* Form) {
  if (auto* Bar = Form->findChild<QMenuBar*>()) return Bar;
  return Form->findChild<QMenu*>();
}
}  // namespace

void SetupFormMenu(QWidget* Form) {
  QWidget* Menu = FirstMenu(Form);
  if (!Menu) return;
  CreateCommonMenu(Menu);
  ApplyWindowBackgroundColor();
}
