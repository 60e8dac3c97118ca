#pragma once
// A drop-down list (no free text) that tells its owner just before it opens, so that a list whose
// items change outside the program (devices plugged in or out) can be filled afresh each time.

#include <QComboBox>
#include <functional>

class TDDropDownList final : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;

  void showPopup() override {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
  }
};
