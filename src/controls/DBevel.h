#pragma once
// A horizontal divider: an etched line along the top edge of its rectangle.

#include <QWidget>

class TDBevel : public QWidget {
  Q_OBJECT
public:
  explicit TDBevel(QWidget* Parent = nullptr) : QWidget(Parent) {}

protected:
  void paintEvent(QPaintEvent* Event) override;
};
