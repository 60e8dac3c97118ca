#pragma once
// Counts the paint events a widget receives.

#include <QEvent>
#include <QObject>

class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QObject* Target) { Target->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Count;
    return false;
  }
};
