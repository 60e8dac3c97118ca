#include "bindings/RWControls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeView>

#include "controls/DButton.h"
#include "frame/MsgDlg.h"

std::string ControlKey(const QString& Name) {
  const QString Upper = Name.toUpper();
  for (const char* Prefix : {"DBUTTON", "BUTTON", "COMBOBOX", "EDIT", "MEMO"})
    if (Upper.startsWith(QLatin1String(Prefix))) return Name.mid(qsizetype(strlen(Prefix))).toStdString();
  return MenuItemKey(Name);
}

std::string MenuItemKey(const QString& Name) {
  qsizetype End = Name.size();
  while (End > 0 && Name[End - 1].isDigit()) --End;
  if (End < Name.size() && End > 0 && Name[End - 1] == '_') --End;
  return Name.left(End).toStdString();
}

namespace {
std::string SectionOf(const QWidget* Widget) { return Widget->objectName().toStdString(); }

bool Sizeable(const QWidget* Form) { return Form->minimumSize() != Form->maximumSize(); }

// The top-left corner that centres a window of the given size over the program's active window
// (the main window when none is active), or over the work area of the window's screen when there
// is none or it is the window itself.
QPoint CentredPosition(QWidget* Form, QSize Size) {
  QWidget* Over = QApplication::activeWindow();
  if (!Over) Over = ProgramMainWindow();
  QRect Area;
  if (Over && Over != Form && Over->isVisible())
    Area = Over->frameGeometry();
  else if (const QScreen* Screen = Form->screen())
    Area = Screen->availableGeometry();
  else
    return Form->pos();
  return {Area.x() + (Area.width() - Size.width()) / 2, Area.y() + (Area.height() - Size.height()) / 2};
}
// A stored size no larger than the screens together: a damaged or hand-edited one would
// otherwise make the window, and every picture drawn to its size, gigabytes large.
QSize SizeWithinScreens(const QWidget* Form, QSize Size) {
  if (const QScreen* Screen = Form->screen()) Size = Size.boundedTo(Screen->availableVirtualGeometry().size());
  return Size;
}

// The least size a stored one is held to: the window's own minimum, and where it sets none, one
// at which it can still be seen and grabbed. A stored width of 0 hid the window for good.
constexpr int LeastSide = 100;
QSize LeastSize(const QWidget* Form) {
  return Form->minimumSize().expandedTo(Form->minimumSizeHint()).expandedTo({LeastSide, LeastSide});
}

// A place wholly outside every screen (one unplugged since, or a damaged file) comes back onto
// the nearest screen, as far as it has to: the user has no other way to reach the window.
QPoint OnAScreen(int32_t Left, int32_t Top, QSize Size) {
  const int64_t Right = int64_t(Left) + Size.width(), Bottom = int64_t(Top) + Size.height();
  const QScreen* Nearest = nullptr;
  double Best = 0;
  for (const QScreen* Screen : QGuiApplication::screens()) {
    const QRect Area = Screen->availableGeometry();
    if (Left < int64_t(Area.x()) + Area.width() && Right > Area.x() && Top < int64_t(Area.y()) + Area.height() &&
        Bottom > Area.y())
      return {Left, Top};
    const double Dx = (double(Left) + Right) / 2 - Area.center().x(), Dy = (double(Top) + Bottom) / 2 - Area.center().y();
    if (!Nearest || Dx * Dx + Dy * Dy < Best) {
      Nearest = Screen;
      Best = Dx * Dx + Dy * Dy;
    }
  }
  if (!Nearest) return {Left, Top};
  const QRect Area = Nearest->availableGeometry();
  return {std::max(Area.x(), int(std::min<int64_t>(Left, int64_t(Area.x()) + Area.width() - Size.width()))),
          std::max(Area.y(), int(std::min<int64_t>(Top, int64_t(Area.y()) + Area.height() - Size.height())))};
}
}  // namespace

void RWFormPos(TDIniFile& Ini, QWidget* Form, bool Save) {
  const std::string Section = SectionOf(Form);
  const bool CanSize = Sizeable(Form);
  TWindowState State = wsNormal;
  if (CanSize) {
    const Qt::WindowStates Now = Form->windowState();
    if (Now & Qt::WindowMaximized) State = wsMaximized;
    else if ((Now & Qt::WindowMinimized) && !Save) State = wsMinimized;
    Ini.RWEnum(Section, WindowStateInfo, State, Save);
  }
  if (!Save || !(Form->windowState() & Qt::WindowMaximized)) {
    int32_t Left = Form->x(), Top = Form->y(), Width = Form->width(), Height = Form->height();
    if (CanSize) {
      Ini.RWNum(Section, "Width", Width, Save);
      Ini.RWNum(Section, "Height", Height, Save);
    }
    if (!Save) {
      const QPoint Centre = CentredPosition(Form, {Width, Height});
      Left = Centre.x();
      Top = Centre.y();
    }
    Ini.RWNum(Section, "Left", Left, Save);
    Ini.RWNum(Section, "Top", Top, Save);
    if (!Save) {
      const QSize Size = SizeWithinScreens(Form, QSize(Width, Height).expandedTo(LeastSize(Form)));
      Form->resize(Size);
      Form->move(OnAScreen(Left, Top, Size));
    }
  }
  if (!Save && CanSize) {
    Qt::WindowStates States = Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (State == wsMaximized) States |= Qt::WindowMaximized;
    if (State == wsMinimized) States |= Qt::WindowMinimized;
    Form->setWindowState(States);
  }
}

void RWFormPosV(TDIniFile& Ini, QWidget* Form, bool Save) {
  RWFormPos(Ini, Form, Save);
  Form->setVisible(Ini.RWBGF(SectionOf(Form), "Visible", Form->isVisible(), true, Save));
}

void RWListView(TDIniFile& Ini, QTreeView* View, bool Save) {
  const std::string Section = SectionOf(View);
  QHeaderView* Header = View->header();
  const int Count = Header->count();
  for (int I = 0; I < Count; ++I) {
    const int Width = Header->sectionSize(I);
    Header->resizeSection(I, Ini.RWSGF(Section, "Width" + std::to_string(I), Width, Width, Save));
  }
  if (!Header->sectionsMovable()) return;
  // Each place keeps the column shown there; placing them in order restores the whole order.
  for (int Place = 0; Place < Count; ++Place) {
    const int Column = Header->logicalIndex(Place);
    const int Stored = Ini.RWSGF(Section, "Index" + std::to_string(Place), Column, Column, Save);
    if (!Save && Stored >= 0 && Stored < Count) Header->moveSection(Header->visualIndex(Stored), Place);
  }
}

void RWListBox(TDIniFile& Ini, QListWidget* List, bool Save) {
  const std::string Section = SectionOf(List);
  const QSignalBlocker Quiet(List);
  for (int I = 0; I < List->count(); ++I) {
    QListWidgetItem* Item = List->item(I);
    Item->setSelected(Ini.RWBGF(Section, "Index" + std::to_string(I), Item->isSelected(), Item->isSelected(), Save));
  }
}

void CheckSubItem(QAction* Item, int64_t Index) {
  if (!Item->menu()) return;
  const QList<QAction*> SubItems = Item->menu()->actions();
  if (Index >= 0 && Index < SubItems.size()) SubItems[qsizetype(Index)]->setChecked(true);
}

void RWBoolM(TDIniFile& Ini, const std::string& Section, QAction* Item, bool Save) {
  bool Checked = Item->isChecked();
  Ini.RWBool(Section, MenuItemKey(Item->objectName()), Checked, Save);
  if (!Save) Item->setChecked(Checked);
}

void RWBoolM(TDIniFile& Ini, const std::string& Section, QAction* Item, bool& Value, bool Save, bool) {
  Value = Item->isChecked();
  RWBoolM(Ini, Section, Item, Save);
  Value = Item->isChecked();
}

void RWEnumM(TDIniFile& Ini, const std::string& Section, QAction* Item, const TEnumInfo& Info, uint8_t& Value,
             bool Save) {
  Ini.RWEnum(Section, Info, Value, Save);
  if (!Save) CheckSubItem(Item, Value);
}

void RWMenuItem(TDIniFile& Ini, const std::string& Section, QAction* Item, bool Save) { RWBoolM(Ini, Section, Item, Save); }

void RWComboBox(TDIniFile& Ini, const std::string& Section, QComboBox* Box, bool Save) {
  const std::string Key = ControlKey(Box->objectName());
  const QSignalBlocker Quiet(Box);
  if (Box->isEditable()) {
    const std::string Text = Box->currentText().toStdString();
    Box->setCurrentText(QString::fromStdString(Ini.RWStringF(Section, Key, Text, Text, Save)));
    return;
  }
  const int Index = Ini.RWSGF(Section, Key, Box->currentIndex(), Box->currentIndex(), Save);
  // An index beyond the items (a list that got shorter, a hand-edited file) keeps the choice.
  if (Index >= -1 && Index < Box->count()) Box->setCurrentIndex(Index);
}

void RWEdit(TDIniFile& Ini, const std::string& Section, QLineEdit* Edit, bool Save) {
  const QSignalBlocker Quiet(Edit);
  const std::string Text = Edit->text().toStdString();
  Edit->setText(QString::fromStdString(Ini.RWStringF(Section, ControlKey(Edit->objectName()), Text, Text, Save)));
}

void RWButton(TDIniFile& Ini, const std::string& Section, TDButton* Button, bool Save) {
  const QSignalBlocker Quiet(Button);
  Button->SetDown(Ini.RWBGF(Section, ControlKey(Button->objectName()), Button->Down(), Button->Down(), Save));
}

void RWCheckBox(TDIniFile& Ini, const std::string& Section, QCheckBox* Box, bool Save) {
  const QSignalBlocker Quiet(Box);
  Box->setChecked(Ini.RWBGF(Section, ControlKey(Box->objectName()), Box->isChecked(), Box->isChecked(), Save));
}
