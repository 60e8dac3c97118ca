#include "frame/MsgDlg.h"

#include <unistd.h>

#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>

#include "controls/DButton.h"
#include "controls/DEdit.h"
#include "controls/DLabel.h"
#include "controls/FormBuilder.h"
#include "controls/WindowFont.h"
#include "frame/ErrorBox.h"
#include "base/Hook.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"

namespace {
constexpr int MemoLeft = 160;
constexpr int Margin = 8;
constexpr int CountdownTickMs = 200;
constexpr int ButtonHeight = 23;
// Room left above and below the text box when its height is limited to the work area.
constexpr int RoomAroundText = 128;
// Stands in for the window manager's frame until a window has been shown.
constexpr QMargins TypicalFrame{8, 32, 8, 8};

THook<void(TfMsgDlg&)> Runner;
THook<void()> Terminate;

QString Text(const std::string& Utf8) { return QString::fromStdString(Utf8); }

QIcon LevelIcon(TMessageLevel Level) {
  QStyle* Style = QApplication::style();
  switch (Level) {
    case mlConfirmation: return Style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case mlDebug: return Style->standardIcon(QStyle::SP_ComputerIcon);
    case mlInformation: return Style->standardIcon(QStyle::SP_MessageBoxInformation);
    case mlWarning: return Style->standardIcon(QStyle::SP_MessageBoxWarning);
    case mlError: return Style->standardIcon(QStyle::SP_MessageBoxCritical);
    case mlFatalError:
      return QApplication::windowIcon().isNull() ? Style->standardIcon(QStyle::SP_MessageBoxCritical)
                                                 : QApplication::windowIcon();
    default: return {};
  }
}

// A piece of the shown text: the message's own characters, or parameter number Param (0-based)
// in single quotes, which is drawn bold.
struct TTextRun {
  QString Text;
  int Param = -1;
};

// Placeholders without a parameter stay as they are.
QVector<TTextRun> TextRuns(const TIgnore& Record) {
  const QString Source = Text(Record.Text);
  QVector<TTextRun> Runs(1);
  for (qsizetype i = 0; i < Source.size(); ++i) {
    if (Source[i] == '%' && i + 1 < Source.size() && Source[i + 1].isDigit()) {
      qsizetype End = i + 1;
      while (End < Source.size() && Source[End].isDigit() && End - i <= 9) ++End;
      const int Number = Source.mid(i + 1, End - i - 1).toInt();
      if (Number >= 1 && size_t(Number) <= Record.Param.size()) {
        Runs.append({"'" + Text(Record.Param[Number - 1]) + "'", Number - 1});
        Runs.append(TTextRun{});
        i = End - 1;
        continue;
      }
    }
    Runs.last().Text += Source[i];
  }
  return Runs;
}

// The shown text laid out as a text box of the given inner width lays it out (-1: unwrapped), so
// that the box is sized by what it draws: bold parameters, document margins, the cursor.
struct TLaidOutText {
  qreal Width = 0;   // the widest line with the document margins
  qreal Height = 0;  // all lines with the document margins
  int Lines = 1;
};
TLaidOutText LayOutText(const QTextDocument& Shown, qreal Width) {
  const std::unique_ptr<QTextDocument> Document(Shown.clone());
  Document->setDefaultFont(Shown.defaultFont());
  Document->setDocumentMargin(Shown.documentMargin());
  Document->setTextWidth(Width);
  int Lines = 0;
  for (QTextBlock Block = Document->begin(); Block.isValid(); Block = Block.next()) {
    Document->documentLayout()->blockBoundingRect(Block);  // lays the block out
    Lines += Block.layout()->lineCount();
  }
  return {Document->idealWidth(), Document->size().height(), std::max(1, Lines)};
}

// The frame that the window manager put around a shown window; empty while it is not known.
QMargins WindowFrame(const QWidget* Window) {
  if (!Window || !Window->isVisible()) return {};
  const QRect Outer = Window->frameGeometry(), Inner = Window->geometry();
  return {Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
          Outer.bottom() - Inner.bottom()};
}

// The usual pointer over a message, also when it comes during a busy phase (the start-up's update
// check under the splash's busy cursor); the cursor before comes back after it.
struct TArrowCursorWhileShown {
  TArrowCursorWhileShown() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~TArrowCursorWhileShown() { QApplication::restoreOverrideCursor(); }
};

// The dialog behind the reports; one showing at a time.
class TDialogPresenter final : public TMessagePresenter {
public:
  bool Visible() const override { return FShown != nullptr; }
  void Queued() override {
    if (FShown) FShown->ShowCount();
  }
  void Present(size_t ActItem) override {
    TfMsgDlg Dialog;
    FShown = &Dialog;
    Dialog.ShowRecord(ActItem);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
      Dialog.move(Screen->availableGeometry().center() - Dialog.rect().center());
    Dialog.StartCountdown();
    const TArrowCursorWhileShown Arrow;
    if (Runner)
      Runner(Dialog);
    else
      Dialog.exec();
    FShown = nullptr;
  }

private:
  TfMsgDlg* FShown = nullptr;
};
}  // namespace

void InstallMessageDialog() {
  static TDialogPresenter Presenter;
  SetMessagePresenter(&Presenter);
}

TMessageDialogRunner SetMessageDialogRunner(TMessageDialogRunner NewRunner) { return Runner.Set(std::move(NewRunner)); }
std::function<void()> SetTerminateHandler(std::function<void()> Handler) { return Terminate.Set(std::move(Handler)); }

TfMsgDlg::TfMsgDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName("fMsgDlg");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 4, 145, 93);
  LabelMessage = AddCaptionLabel(this, "LabelMessage", {16, 7, 60, 17}, "Message");
  ButtonLeft = AddButton(this, "ButtonLeft", {16, 32, 19, 19}, "<");
  ButtonRight = AddButton(this, "ButtonRight", {80, 32, 19, 19}, ">");
  EditIndex = AddEdit(this, "EditIndex", {40, 32, 37, 21});
  LabelX = AddCaptionLabel(this, "LabelX", {102, 35, 8, 17}, "/");
  PanelCount = AddReadOnlyEdit(this, "PanelCount", {112, 32, 33, 21});
  ButtonExit = AddButton(this, "ButtonExit", {16, 64, 129, 23}, "&Close Program");
  ButtonAll = AddButton(this, "ButtonAll", {8, 103, 145, 23}, "&Use Answer for All", true);
  Image = AddPicture(this, "Image", {160, 8, 32, 32});
  LabelTimeLeft = AddCaptionLabel(this, "LabelTimeLeft", {200, 8, 76, 17}, "Time to Close:");
  PanelTimeLeft = AddValueLabel(this, "PanelTimeLeft", {200, 24, 73, 17});
  LabelCreated = AddCaptionLabel(this, "LabelCreated", {280, 8, 60, 17}, "Created:");
  PanelCreated = AddValueLabel(this, "PanelCreated", {280, 24, 153, 17});
  MemoMsg = new QTextEdit(this);
  MemoMsg->setObjectName("MemoMsg");
  MemoMsg->setReadOnly(true);
  MemoMsg->setGeometry(MemoLeft, 48, 273, 45);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(CountdownTickMs);

  connect(ButtonLeft, &TDButton::Clicked, this, &TfMsgDlg::ButtonLeftClick);
  connect(ButtonRight, &TDButton::Clicked, this, &TfMsgDlg::ButtonRightClick);
  connect(EditIndex, &QLineEdit::textEdited, this, &TfMsgDlg::EditIndexChange);
  connect(ButtonExit, &TDButton::Clicked, this, &TfMsgDlg::ButtonExitClick);
  connect(Timer1, &QTimer::timeout, this, &TfMsgDlg::Timer1Timer);
  setMouseTracking(true);
  for (QWidget* Child : findChildren<QWidget*>()) {
    Child->setMouseTracking(true);
    Child->installEventFilter(this);
  }
  installEventFilter(this);
  setFixedSize(439, 135);
  Activity();
}

QColor TfMsgDlg::ParameterColour(int Index, const QColor& TextColour) {
  const int Position = (Index * 128) % 1530;
  const int Step = Position % 255;
  int R = 0, G = 0, B = 0;
  switch (Position / 255) {
    case 0: R = 255, G = Step; break;        // red to yellow
    case 1: R = 255 - Step, G = 255; break;  // to green
    case 2: G = 255, B = Step; break;        // to cyan
    case 3: G = 255 - Step, B = 255; break;  // to blue
    case 4: R = Step, B = 255; break;        // to magenta
    default: R = 255, B = 255 - Step; break; // back to red
  }
  return QColor((TextColour.red() + R) / 2, (TextColour.green() + G) / 2, (TextColour.blue() + B) / 2);
}

QString TfMsgDlg::MessageHtml(const TIgnore& Record, const QColor& TextColour) {
  const auto Escaped = [](const QString& Plain) { return Plain.toHtmlEscaped().replace('\n', "<br>"); };
  // Spaces and tabs as they stand, not collapsed as in HTML.
  QString Html = "<span style=\"white-space:pre-wrap\">";
  for (const TTextRun& Run : TextRuns(Record))
    Html += Run.Param < 0 ? Escaped(Run.Text)
                          : QString("<b><span style=\"color:%1\">%2</span></b>")
                                .arg(ParameterColour(Run.Param, TextColour).name(), Escaped(Run.Text));
  return Html + "</span>";
}

void TfMsgDlg::ShowRecord(size_t Index) {
  if (Index >= MessageHistory.size()) return;
  FActItem = Index;
  const TIgnore& Record = MessageHistory[Index];
  {
    const QSignalBlocker Quiet(EditIndex);
    EditIndex->setText(QString::number(Index + 1));
  }
  ShowCount();
  PanelCreated->SetCaption(Text(FormatDateTimeText(0, 2, Record.DateTime)));
  setWindowTitle(Text(MessageLevelNames(Record.MsgType)));
  const QIcon Icon = LevelIcon(Record.MsgType);
  Image->setPixmap(Icon.isNull() ? QPixmap() : Icon.pixmap(32, 32));
  MemoMsg->setHtml(MessageHtml(Record, palette().color(QPalette::WindowText)));
  LayoutRecord(Record);
  Timer1Timer();
}

void TfMsgDlg::ShowCount() { PanelCount->setText(QString::number(MessageHistory.size())); }

void TfMsgDlg::SetUpButtons(const TIgnore& Record) {
  // Reused between records.
  while (FButtons.size() < qsizetype(Record.Buttons.size())) {
    auto* Button = new TDButton(this);
    const int Index = FButtons.size();
    Button->setObjectName(QString("Button%1").arg(Index));
    Button->setMouseTracking(true);
    Button->installEventFilter(this);
    connect(Button, &TDButton::Clicked, this, [this, Index] { AnswerClick(Index); });
    FButtons.append(Button);
  }
  const QFontMetrics Metrics(font());
  for (qsizetype i = 0; i < FButtons.size(); ++i) {
    TDButton* Button = FButtons[i];
    const bool Used = i < qsizetype(Record.Buttons.size());
    Button->setVisible(Used);
    if (!Used) continue;
    const QString Caption = Text(Record.Buttons[i]);
    const int CaptionWidth = Metrics.horizontalAdvance(QString(Caption).remove('&'));
    Button->SetCaption(Caption);
    Button->resize(CaptionWidth > 70 ? CaptionWidth + 10 : 81, ButtonHeight);
    Button->SetDown(Record.Res == i);
    Button->setEnabled(Record.Res == -1);
  }
  ButtonAll->setEnabled(Record.Res == -1);
  ButtonAll->SetDown(Record.Ignore != iaNone);
}

QVector<QRect> TfMsgDlg::ButtonPlaces(qsizetype Count, int Width, int Top) const {
  // The row runs from the text box's left edge, right of "Use Answer for All", to the margin at
  // the right edge; an answer that does not fit starts a new row below.
  const int Area = std::max(1, Width - MemoLeft);
  QVector<QRect> Places;
  qsizetype RowStart = 0;
  int RowWidth = 0, RowTop = Top;
  const auto AlignRight = [&] {
    for (qsizetype i = RowStart; i < Places.size(); ++i) Places[i].translate(Area - RowWidth, 0);
  };
  for (qsizetype i = 0; i < Count; ++i) {
    const int ButtonWidth = std::max(1, std::min(FButtons[i]->width(), Area - Margin));
    if (RowWidth > 0 && RowWidth + ButtonWidth + Margin > Area) {
      AlignRight();
      RowStart = i;
      RowWidth = 0;
      RowTop += ButtonHeight + Margin;
    }
    Places.append(QRect(MemoLeft + RowWidth, RowTop, ButtonWidth, ButtonHeight));
    RowWidth += ButtonWidth + Margin;
  }
  AlignRight();
  return Places;
}

QMargins TfMsgDlg::ExpectedFrame() const {
  // A window manager tells a window's frame only once it is on screen: before that, the frame of
  // the main window or a typical one stands in.
  for (const QWidget* Window : std::initializer_list<const QWidget*>{this, ProgramMainWindow()})
    if (const QMargins Frame = WindowFrame(Window); !Frame.isNull()) return Frame;
  return TypicalFrame;
}

void TfMsgDlg::LayoutRecord(const TIgnore& Record) {
  SetUpButtons(Record);
  const qsizetype Count = qsizetype(Record.Buttons.size());
  FFrame = ExpectedFrame();
  const QRect Work = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                      : QRect(0, 0, 1024, 768);
  const int MaxWidth = Work.width() - FFrame.left() - FFrame.right();
  const int MaxHeight = Work.height() - FFrame.top() - FFrame.bottom();

  // The text box holds its frame around the document.
  const int BoxFrame = 2 * MemoMsg->frameWidth();
  const QTextDocument& Shown = *MemoMsg->document();
  int ButtonsWidth = 0;
  for (qsizetype i = 0; i < Count; ++i) ButtonsWidth += FButtons[i]->width() + Margin;
  int Width = std::max({PanelCreated->geometry().right() + 1 + Margin,
                        MemoLeft + qCeil(LayOutText(Shown, -1).Width) + BoxFrame + Margin, MemoLeft + ButtonsWidth});
  Width = std::min(Width, MaxWidth);

  // A line wider than the screen wraps; the box shows every line it wraps into, and one more.
  const TLaidOutText Laid = LayOutText(Shown, Width - MemoLeft - Margin - BoxFrame);
  const qreal Margins = 2 * Shown.documentMargin();
  const qreal LineHeight = (Laid.Height - Margins) / Laid.Lines;
  const auto BoxHeight = [&](int Lines) { return qCeil(Lines * LineHeight + Margins) + BoxFrame; };
  const int ExtraButtonRows = ButtonPlaces(Count, Width, 0).value(Count - 1).top();
  const int Room = MaxHeight - RoomAroundText - ExtraButtonRows;
  // As many whole lines as the room holds at the height the box lays them out, which may be more
  // than the font's (a bold parameter, the line spacing): the box never reaches past the screen.
  const int Limit = BoxHeight(std::max(1, int((Room - Margins - BoxFrame) / LineHeight)));
  int MemoHeight = BoxHeight(std::max(3, Laid.Lines + 1));
  const bool Scrolls = MemoHeight > Limit;
  if (Scrolls) {
    MemoHeight = Limit;
    const int BarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MemoMsg);
    Width = std::min(Width + std::max(20, BarWidth), MaxWidth);
  }
  MemoMsg->setVerticalScrollBarPolicy(Scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  MemoMsg->setGeometry(MemoLeft, 48, Width - MemoLeft - Margin, MemoHeight);

  const int RowTop = 48 + MemoHeight + Margin;
  const QVector<QRect> Places = ButtonPlaces(Count, Width, RowTop);
  for (qsizetype i = 0; i < Count; ++i) FButtons[i]->setGeometry(Places[i]);
  ButtonAll->move(8, RowTop);
  const int Bottom = Places.isEmpty() ? RowTop + ButtonHeight : Places.last().bottom() + 1;
  setFixedSize(Width, Bottom + Margin);
  KeepOnWorkArea(Work);
}

void TfMsgDlg::KeepOnWorkArea(const QRect& Work) {
  // Centred when it was shown; another record may make it wider or taller than what is left of
  // the work area to its right or below.
  if (!isVisible()) return;
  const QPoint At = pos();  // the frame's top left
  const int OuterWidth = width() + FFrame.left() + FFrame.right(), OuterHeight = height() + FFrame.top() + FFrame.bottom();
  const QPoint Kept(std::max(Work.left(), std::min(At.x(), Work.right() + 1 - OuterWidth)),
                    std::max(Work.top(), std::min(At.y(), Work.bottom() + 1 - OuterHeight)));
  if (Kept != At) move(Kept);
}

void TfMsgDlg::StartCountdown() {
  Activity();
  Timer1->start();
}

void TfMsgDlg::FocusFirstAnswer() {
  if (!FButtons.isEmpty() && FButtons.first()->isVisibleTo(this) && FButtons.first()->isEnabled())
    FButtons.first()->setFocus();
}

void TfMsgDlg::Activity() { FActivityTick = TickCount(); }

void TfMsgDlg::SetIdleFor(qint64 Milliseconds) { FActivityTick = TickCount() - uint32_t(Milliseconds); }

qint64 TfMsgDlg::RemainingMs() const {
  const TIgnore& Record = MessageHistory[FActItem];
  return qint64(Record.TimeLeft) * 1000 - qint64(uint32_t(TickCount() - FActivityTick));
}

void TfMsgDlg::Timer1Timer() {
  if (FActItem >= MessageHistory.size()) return;
  if (MessageHistory[FActItem].TimeLeft == 0) {
    PanelTimeLeft->SetCaption("");
    return;
  }
  const qint64 Remaining = RemainingMs();
  if (Remaining <= 0) {
    Timer1->stop();
    done(QDialog::Rejected);  // closed without an answer
    return;
  }
  PanelTimeLeft->SetCaption(Text(FormatDuration(1, 0, false, Remaining, 2)));
}

void TfMsgDlg::ButtonLeftClick() {
  if (FActItem > 0) ShowRecord(FActItem - 1);
}

void TfMsgDlg::ButtonRightClick() {
  if (FActItem + 1 < MessageHistory.size()) ShowRecord(FActItem + 1);
}

void TfMsgDlg::EditIndexChange() {
  try {
    const int32_t Number = IntegerFromText(EditIndex->text().toStdString(), true, 1, int32_t(FActItem) + 1,
                                           int32_t(MessageHistory.size()), 1, nullptr);
    // An emptied field reads as the current number: the user is still typing.
    if (size_t(Number) - 1 != FActItem) ShowRecord(size_t(Number) - 1);
  } catch (const EConvertError& Error) {
    ShowErrorBox(Text(Error.what()));  // the shown record stays
  }
}

void TfMsgDlg::SetShiftDown(bool Down) {
  if (Down == FShiftDown) return;
  FShiftDown = Down;
  ButtonAll->SetCaption(Down ? "Never Show" : "&Use Answer for All");
  ButtonExit->SetCaption(Down ? "Terminate" : "&Close Program");
}

void TfMsgDlg::AnswerClick(int Index) {
  if (FActItem >= MessageHistory.size()) return;
  if (AnswerRecord(FActItem, Index, ButtonAll->Down(), FShiftDown)) {
    ShowRecord(size_t(OldestUnanswered()));
    Activity();  // the countdown goes on, unless it was stopped for this showing
    FocusFirstAnswer();
  } else {
    done(QDialog::Accepted);
  }
}

void TfMsgDlg::ButtonExitClick() {
  QWidget* Main = ProgramMainWindow();
  if (Main && !FShiftDown) {
    done(QDialog::Rejected);
    QTimer::singleShot(0, Main, &QWidget::close);  // the normal shutdown, once the dialog has gone
    return;
  }
  if (Terminate)
    Terminate();
  else
    ::_exit(1);
}

bool TfMsgDlg::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::MouseMove: Activity(); break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Shift) SetShiftDown(Event->type() == QEvent::KeyPress);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A click on the countdown stops it for this showing; it must not reach the background,
      // which would switch the message's closing off for good.
      if (Watched == LabelTimeLeft || Watched == PanelTimeLeft) {
        Timer1->stop();
        return true;
      }
      break;
    default: break;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TfMsgDlg::keyPressEvent(QKeyEvent* Event) {
  QVector<TDButton*> Shown;
  for (TDButton* Button : FButtons)
    if (Button->isVisible()) Shown.append(Button);
  if (Event->key() == Qt::Key_Escape) {
    if (!Shown.isEmpty()) Shown.last()->Click();  // the cancel button
    return;
  }
  const QWidget* Focus = focusWidget();
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && !(Focus && Focus->inherits("TDButton"))) {
    if (!Shown.isEmpty()) Shown.first()->Click();  // the default button
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TfMsgDlg::mousePressEvent(QMouseEvent* Event) {
  // A click on the background keeps this message open; a click on a control (a label, the icon,
  // the frame of the left panel) that reaches the dialog is not one.
  if (FActItem < MessageHistory.size() && !childAt(Event->position().toPoint())) {
    MessageHistory[FActItem].TimeLeft = 0;
    Timer1Timer();
  }
  QDialog::mousePressEvent(Event);
}

void TfMsgDlg::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FocusFirstAnswer();
}

void TfMsgDlg::hideEvent(QHideEvent* Event) {
  Timer1->stop();
  QDialog::hideEvent(Event);
}

namespace {
QPointer<QWidget> MainWindowSlot;
}

void SetProgramMainWindow(QWidget* Main) { MainWindowSlot = Main; }
QWidget* ProgramMainWindow() { return MainWindowSlot; }
