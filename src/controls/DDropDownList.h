#pragma once
// A drop-down list (no free text) that tells its owner just before it opens, so that a list whose
// items change outside the program (devices plugged in or out) can be filled afresh each time.

#include <QComboBox>
#include <QWheelEvent>
#include <functional>

class TDDropDownList final : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  // Off for lists whose items act on the world (devices): a wheel turned over the closed list on
  // the way down the page must not choose, and so open, every item it passes.
  bool WheelChoosesItem = true;

  void showPopup() override {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
  }
  void wheelEvent(QWheelEvent* Event) override {
    if (WheelChoosesItem)
      QComboBox::wheelEvent(Event);
    else
      Event->ignore();
  }
};
