#pragma once
// A page control whose tabs wrap to as many rows as they need, so every tab stays visible (no
// scroll arrows); the tab under the mouse is highlighted.

#include <QStackedWidget>
#include <QStringList>
#include <QVector>

class TDTabRows : public QWidget {
  Q_OBJECT
public:
  explicit TDTabRows(QWidget* Parent = nullptr);

  int AddTab(const QString& Caption);
  int Count() const { return FCaptions.size(); }
  QString TabText(int Index) const { return FCaptions.value(Index); }
  int CurrentIndex() const { return FCurrent; }
  void SetCurrentIndex(int Index);  // outside the tabs: none is current
  QRect TabRect(int Index) const { return Layout().value(Index); }
  int RowCount() const { return Arrange(width(), nullptr); }
  int HotIndex() const { return FHot; }
  // The height the tabs need at Width pixels.
  int HeightForWidth(int Width) const;

signals:
  void CurrentChanged(int Index);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

private:
  int RowHeight() const;
  // Places the tabs in rows of Width pixels; returns the number of rows.
  int Arrange(int Width, QVector<QRect>* Rects) const;
  QVector<QRect> Layout() const;
  int TabAt(const QPoint& Point) const;

  QStringList FCaptions;
  int FCurrent = -1;
  int FHot = -1;
};

class TDPageControl : public QWidget {
  Q_OBJECT
public:
  explicit TDPageControl(QWidget* Parent = nullptr);

  // A new, empty sheet named Name, shown under the tab Caption.
  QWidget* AddSheet(const QString& Name, const QString& Caption);
  int PageCount() const { return FPages->count(); }
  QWidget* Sheet(int Index) const { return FPages->widget(Index); }
  // -1 when no page is active.
  int ActivePageIndex() const { return FTabs->CurrentIndex(); }
  // An index that is no page's leaves no page active.
  void SetActivePageIndex(int Index);
  TDTabRows* Tabs() const { return FTabs; }

signals:
  void Change(int Index);

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  void Relayout();
  void Step(int Delta);

  TDTabRows* FTabs;
  QStackedWidget* FPages;
};
