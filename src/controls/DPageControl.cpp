/*
 * TDTabRows lays out its captions left to right, starting a new row when a tab would pass the
 * width, and recomputes this layout for every paint, hit test and height query rather than storing
 * it. TDPageControl puts the tab rows above a QStackedWidget, gives the tabs the height
 * HeightForWidth returns for its width, and keeps the stack's page in step with the current tab
 * through CurrentChanged. Tabs and pages are added in pairs by AddSheet, so their indexes match.
 * Ctrl+Tab and Ctrl+Shift+Tab cycle through the pages.
 */
#include "controls/DPageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace {
constexpr int TabPadding = 8;   // left and right of a caption
constexpr int TabMinWidth = 40;
constexpr int SheetMargin = 4;  // frame between the page border and a sheet
}  // namespace

TDTabRows::TDTabRows(QWidget* Parent) : QWidget(Parent) { setMouseTracking(true); }

int TDTabRows::RowHeight() const { return fontMetrics().height() + 8; }

int TDTabRows::AddTab(const QString& Caption) {
  FCaptions.append(Caption);
  // The first tab added becomes current; later tabs leave the current one alone.
  if (FCurrent < 0) FCurrent = 0;
  update();
  return FCaptions.size() - 1;
}

void TDTabRows::SetCurrentIndex(int Index) {
  // An index out of range, such as 5 with three tabs, becomes -1 and is then signalled like any
  // other change.
  if (Index < 0 || Index >= Count()) Index = -1;  // no tab
  if (Index == FCurrent) return;
  FCurrent = Index;
  update();
  // The page frame must be repainted because its top edge has a gap under the current tab.
  if (parentWidget()) parentWidget()->update();  // the page's frame opens under the new tab
  emit CurrentChanged(Index);
}

// A tab is its caption width plus padding on both sides, at least TabMinWidth. A tab that does not
// fit starts a new row unless it is first in its row. Width 100 with tabs 60, 50 and 30: 60 at x
// 0, 50 starts row 1 at 0, 30 follows at 50, so two rows.
int TDTabRows::Arrange(int Width, QVector<QRect>* Rects) const {
  if (Rects) Rects->clear();
  const int Height = RowHeight();
  int X = 0, Row = 0;
  for (const QString& Caption : FCaptions) {
    const int W = std::max(TabMinWidth, fontMetrics().horizontalAdvance(Caption) + 2 * TabPadding);
    if (X > 0 && X + W > Width) {
      X = 0;
      ++Row;
    }
    if (Rects) Rects->append(QRect(X, Row * Height, W, Height));
    X += W;
  }
  // No tabs gives no rows, so HeightForWidth returns zero.
  return FCaptions.isEmpty() ? 0 : Row + 1;
}

QVector<QRect> TDTabRows::Layout() const {
  QVector<QRect> Rects;
  Arrange(width(), &Rects);
  return Rects;
}

int TDTabRows::HeightForWidth(int Width) const { return Arrange(Width, nullptr) * RowHeight(); }

int TDTabRows::TabAt(const QPoint& Point) const {
  const QVector<QRect> Rects = Layout();
  for (int i = 0; i < Rects.size(); ++i)
    if (Rects[i].contains(Point)) return i;
  return -1;
}

void TDTabRows::mousePressEvent(QMouseEvent* Event) {
  // A click on the strip outside every tab clears the current tab, which hides the pages.
  if (Event->button() == Qt::LeftButton) SetCurrentIndex(TabAt(Event->position().toPoint()));
}

void TDTabRows::mouseMoveEvent(QMouseEvent* Event) {
  const int Hot = TabAt(Event->position().toPoint());
  // Mouse tracking delivers every move, so a repaint happens only when the hot tab changes.
  if (Hot == FHot) return;
  FHot = Hot;
  update();
}

void TDTabRows::leaveEvent(QEvent* Event) {
  FHot = -1;
  update();
  QWidget::leaveEvent(Event);
}

void TDTabRows::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  const QPalette& Pal = palette();
  const QVector<QRect> Rects = Layout();
  for (int i = 0; i < Rects.size(); ++i) {
    const bool Current = i == FCurrent;
    // The current tab keeps its full height; the others lose 2 pixels on top and 1 at the bottom,
    // so the current one stands out.
    QRect Tab = Rects[i].adjusted(0, Current ? 0 : 2, -1, Current ? 0 : -1);
    QColor Face = Pal.color(QPalette::Button);
    if (!Current) Face = Face.darker(106);
    if (i == FHot && !Current) Face = Face.lighter(112);
    Painter.fillRect(Tab, Face);
    Painter.setPen(Pal.color(QPalette::Light));
    Painter.drawLine(Tab.bottomLeft(), Tab.topLeft());
    Painter.drawLine(Tab.topLeft(), Tab.topRight());
    Painter.setPen(Pal.color(QPalette::Dark));
    Painter.drawLine(Tab.topRight(), Tab.bottomRight());
    // The highlight bar marks the hot tab, current or not.
    if (i == FHot) {
      Painter.fillRect(QRect(Tab.left() + 2, Tab.top() + 1, Tab.width() - 3, 2), Pal.color(QPalette::Highlight));
    }
    QFont Font = font();
    Font.setBold(Current);
    Painter.setFont(Font);
    Painter.setPen(Pal.color(QPalette::ButtonText));
    Painter.drawText(Tab, Qt::AlignCenter | Qt::TextShowMnemonic, FCaptions[i]);
  }
}

TDPageControl::TDPageControl(QWidget* Parent) : QWidget(Parent) {
  FTabs = new TDTabRows(this);
  FPages = new QStackedWidget(this);
  connect(FTabs, &TDTabRows::CurrentChanged, this, [this](int Index) {
    // Index -1 hides the stack, leaving the frame empty, and Change still fires with -1.
    FPages->setVisible(Index >= 0);  // without an active page the sheet is empty
    if (Index >= 0) FPages->setCurrentIndex(Index);
    emit Change(Index);
  });
  // WidgetWithChildrenShortcut makes the keys act only while focus is inside this control.
  auto* Next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  Next->setContext(Qt::WidgetWithChildrenShortcut);
  connect(Next, &QShortcut::activated, this, [this] { Step(1); });
  auto* Previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  Previous->setContext(Qt::WidgetWithChildrenShortcut);
  connect(Previous, &QShortcut::activated, this, [this] { Step(-1); });
}

QWidget* TDPageControl::AddSheet(const QString& Name, const QString& Caption) {
  auto* Sheet = new QWidget;
  Sheet->setObjectName(Name);
  FPages->addWidget(Sheet);
  FTabs->AddTab(Caption);
  Relayout();
  return Sheet;
}

void TDPageControl::SetActivePageIndex(int Index) { FTabs->SetCurrentIndex(Index); }

void TDPageControl::Step(int Delta) {
  const int Count = PageCount();
  // Count is added before the modulo to keep it non-negative: with 3 pages, 0 back by one gives
  // (0-1+3)%3 = 2, and no page (-1) forward gives 0.
  if (Count > 0) SetActivePageIndex((ActivePageIndex() + Delta + Count) % Count);
}

void TDPageControl::Relayout() {
  // The strip's height follows the width, so a narrower control that wraps tabs into more rows
  // pushes the pages down.
  const int TabsHeight = FTabs->HeightForWidth(width());
  FTabs->setGeometry(0, 0, width(), TabsHeight);
  // The pages sit SheetMargin pixels inside the frame on every side.
  FPages->setGeometry(SheetMargin, TabsHeight + SheetMargin, width() - 2 * SheetMargin,
                      height() - TabsHeight - 2 * SheetMargin);
}

void TDPageControl::resizeEvent(QResizeEvent* Event) {
  Relayout();
  QWidget::resizeEvent(Event);
}

void TDPageControl::paintEvent(QPaintEvent*) {
  // The raised frame of the page below the tabs.
  QPainter Painter(this);
  // The frame starts below the tab strip; the -1 keeps its right and bottom edges inside the
  // widget.
  const QRect Frame = rect().adjusted(0, FTabs->height(), -1, -1);
  Painter.setPen(palette().color(QPalette::Light));
  Painter.drawLine(Frame.topLeft(), Frame.bottomLeft());
  // The selected tab of the last row opens into its page.
  const QRect Current = FTabs->TabRect(FTabs->CurrentIndex());
  // The gap is cut only when the current tab lies in the last row, touching the frame; with no
  // current tab the rectangle is invalid and the edge is drawn whole.
  if (Current.isValid() && Current.bottom() + 1 == FTabs->height()) {
    Painter.drawLine(Frame.left(), Frame.top(), Current.left(), Frame.top());
    Painter.drawLine(Current.right(), Frame.top(), Frame.right(), Frame.top());
  } else {
    Painter.drawLine(Frame.topLeft(), Frame.topRight());
  }
  // Dark right and bottom edges make the frame look raised.
  Painter.setPen(palette().color(QPalette::Dark));
  Painter.drawLine(Frame.bottomLeft(), Frame.bottomRight());
  Painter.drawLine(Frame.topRight(), Frame.bottomRight());
}
