/*
 * Lists the global options as rows and edits them in a dialog. GlobalOptionsRows joins one row for
 * each global option with the rows added from outside; each row reads its value through Value and
 * writes it through Change. For a built-in option, Change is ChangeGlobalOption.
 * ChangeGlobalOption stores the new value and then acts on it. The desktop-integration options go
 * to a hook, and the old value comes back when the hook refuses. The texture option repaints every
 * top-level widget, and the colour option recolours the program's windows. An application-wide
 * event filter colours windows that appear later.
 */
#include "frame/GlobalOptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/Hook.h"
#include "frame/MsgDlg.h"

namespace {
// Empty until set; while empty, a system option just keeps the value it was given.
THook<bool(TGlobalOption Option, bool On)> SystemOptionChanged;

std::vector<TOptionRow>& AddedRows() {
  // Kept for the whole run; rows added later show up in dialogs opened after that.
  static std::vector<TOptionRow> Rows;
  return Rows;
}

// The program's own windows: forms and dialogs, not menus, tips or the splash.
bool IsProgramWindow(const QWidget* Window) {
  // Menus, tool tips and splash screens have other window types and keep their own colours.
  return Window->windowType() == Qt::Window || Window->windowType() == Qt::Dialog;
}

QList<QWidget*> ProgramWindows() {
  QList<QWidget*> Windows;
  for (QWidget* Window : QApplication::topLevelWidgets())
    if (IsProgramWindow(Window)) Windows << Window;
  return Windows;
}

void ColorWindow(QWidget* Window) {
  QPalette Face = Window->palette();
  // The colour is read again at each call, so a window shown later gets the current setting.
  Face.setColor(QPalette::Window, ColorFromValue(GlobalOptions[goWindowBackgroundColor].Num));
  Window->setPalette(Face);
}

// Windows made later (the viewer, a dialog) take the colour too, when they are first shown.
class TColorForNewWindows final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Object, QEvent* Event) override {
    if (Event->type() == QEvent::Show && Object->isWidgetType()) {
      auto* Window = static_cast<QWidget*>(Object);
      if (Window->isWindow() && IsProgramWindow(Window)) ColorWindow(Window);
    }
    // Returns false so that every event still reaches its window.
    return false;
  }
};

void ShowColor(QPushButton* Button, int32_t Value) {
  const QColor Color = ColorFromValue(Value);
  // The system value is shown as "System"; any other value as its "#rrggbb" name.
  Button->setText(Value == clBtnFace ? "System" : Color.name());
  // Dark colours (lightness under 128) get white text and light ones black, so the label stays
  // readable.
  Button->setStyleSheet(QString("background-color: %1; color: %2").arg(Color.name(), Color.lightness() < 128 ? "white" : "black"));
}
}  // namespace

TSystemOptionHandler SetSystemOptionHandler(TSystemOptionHandler Handler) {
  return SystemOptionChanged.Set(std::move(Handler));
}

void AddGlobalOptionsRow(TOptionRow Row) { AddedRows().push_back(std::move(Row)); }

void RemoveGlobalOptionsRow(const std::string& Name) {
  // Removes every added row of that name; an unknown name removes nothing.
  std::erase_if(AddedRows(), [&Name](const TOptionRow& Row) { return Row.Name == Name; });
}

std::vector<TOptionRow> GlobalOptionsRows() {
  std::vector<TOptionRow> Rows;
  for (int i = 0; i < GlobalOptionCount; ++i) {
    const auto Option = TGlobalOption(i);
    const TOption& Info = GlobalOptionInfo(Option);
    // Rows for built-in options read and write GlobalOptions through the option's index.
    Rows.push_back({Info.Name, GlobalOptionCaption(Option), Info.Typ, Info.Minimum, Info.Maximum,
                    [Option] { return GlobalOptions[Option].Num; },
                    [Option](int32_t Value) { ChangeGlobalOption(Option, Value); }});
  }
  // Added rows follow the built-in ones, in the order they were added.
  for (const TOptionRow& Row : AddedRows()) Rows.push_back(Row);
  return Rows;
}

QColor ColorFromValue(int32_t Value) {
  // Any negative value stands for the desktop's button colour.
  if (Value < 0) return QApplication::palette().color(QPalette::Button);  // a system colour
  // Red sits in the low byte, green in the next and blue above: 0x0000FF gives (255, 0, 0).
  return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

// The reverse of ColorFromValue: (255, 0, 0) gives 0x0000FF.
int32_t ValueFromColor(const QColor& Color) { return Color.red() | Color.green() << 8 | Color.blue() << 16; }

void ApplyWindowBackgroundColor() {
  static QPointer<TColorForNewWindows> ForNewWindows;  // owned by the application
  // Installed only once; the QPointer is null again if the application has deleted the filter.
  if (!ForNewWindows) {
    ForNewWindows = new TColorForNewWindows(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(ForNewWindows);
  }
  for (QWidget* Window : ProgramWindows()) ColorWindow(Window);
}

void ChangeGlobalOption(TGlobalOption Option, int32_t Value) {
  const int32_t Before = GlobalOptions[Option].Num;
  // The value is stored as GlobalOptionValue returns it, not as it was passed in.
  GlobalOptions[Option].Num = GlobalOptionValue(Option, Value);
  switch (Option) {
    case goStartMenuIcon:
    case goDesktopIcon:
    case goQuickLaunchIcon:
    case goRunAfterStartUp:
    case goShowSplashScreenWhenApplicationStarts:
      // What could not be done (a shortcut kind this desktop lacks, a folder that can not be
      // written) is not shown as done.
      if (SystemOptionChanged && !SystemOptionChanged.Call(Option, GlobalOptionOn(Option))) GlobalOptions[Option].Num = Before;
      break;
    case goWindowBackgroundTexture:
      // Repaints every top-level widget so each draws with the new texture.
      for (QWidget* Window : QApplication::topLevelWidgets()) Window->update();
      break;
    case goWindowBackgroundColor: ApplyWindowBackgroundColor(); break;
    default: break;  // read when the next check is due
  }
}

TfGlobalOptions::TfGlobalOptions(QWidget* Parent) : QDialog(Parent) {
  setObjectName("fGlobalOptions");
  setWindowTitle("Global Options");
  auto* Grid = new QGridLayout;
  Grid->setHorizontalSpacing(16);
  // Grid rows are numbered from 0, one row for each option.
  int Row = 0;
  for (const TOptionRow& Option : GlobalOptionsRows()) AddRow(Grid, Row++, Option);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  Buttons->button(QDialogButtonBox::Close)->setObjectName("ButtonClose");
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  Layout->addWidget(Buttons);
  // The size is fixed to the size the rows need.
  setFixedSize(sizeHint());
}

void TfGlobalOptions::AddRow(QGridLayout* Grid, int Row, const TOptionRow& Option) {
  const QString Name = QString::fromStdString(Option.Name);
  auto* Caption = new QLabel(QString::fromStdString(Option.Caption), this);
  Grid->addWidget(Caption, Row, 0);
  QWidget* Control = nullptr;
  switch (Option.Style) {
    case vsCheck: {
      auto* Check = new QCheckBox(this);
      // Only the lowest bit of the value counts as checked.
      Check->setChecked(Option.Value() & 1);
      connect(Check, &QCheckBox::toggled, this, [Check, Option](bool On) {
        Option.Change(On ? 1 : 0);
        // A change that was refused leaves the box as the option is.
        const bool Held = Option.Value() & 1;
        if (Held != On) {
          // Blocked so that setting the box back does not call toggled again.
          const QSignalBlocker Quiet(Check);
          Check->setChecked(Held);
        }
      });
      Control = Check;
      break;
    }
    case vsSpin: {
      auto* Spin = new QSpinBox(this);
      Spin->setRange(Option.Minimum, Option.Maximum);
      Spin->setValue(Option.Value());
      // Every step of the spin box is passed on at once.
      connect(Spin, &QSpinBox::valueChanged, this, [Change = Option.Change](int Value) { Change(Value); });
      Control = Spin;
      break;
    }
    case vsColor: {
      auto* Button = new QPushButton(this);
      ShowColor(Button, Option.Value());
      connect(Button, &QPushButton::clicked, this, [this, Button, Option] {
        const QColor Chosen = QColorDialog::getColor(ColorFromValue(Option.Value()), this, QString::fromStdString(Option.Caption));
        // A cancelled colour dialog returns an invalid colour, and the option is then left as it
        // was.
        if (!Chosen.isValid()) return;
        Option.Change(ValueFromColor(Chosen));
        // Shows the value as it was stored, not the colour that was chosen.
        ShowColor(Button, Option.Value());
      });
      auto* System = new QPushButton("Use System Color", this);
      System->setObjectName(Name + "System");
      System->setToolTip("The desktop's colour of buttons");
      connect(System, &QPushButton::clicked, this, [Button, Option] {
        // Stores clBtnFace, which ShowColor shows as "System".
        Option.Change(clBtnFace);
        ShowColor(Button, Option.Value());
      });
      // The System button is the only control in the third column.
      Grid->addWidget(System, Row, 2);
      Control = Button;
      break;
    }
  }
  Control->setObjectName(Name);
  // The caption's mnemonic gives focus to the control.
  Caption->setBuddy(Control);
  Grid->addWidget(Control, Row, 1);
}

void OpenGlobalOptions() {
  TfGlobalOptions Dialog(ProgramMainWindow());
  // Runs modally over the main window; the dialog is freed when this returns.
  Dialog.exec();
}
