#pragma once
// The program's small dialog for one whole number: a caption, the bounds, the current value, and
// "Apply" to try a value before the dialog is closed. The text goes through number entry, so an
// expression is welcome and an empty text means the default.

#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TfInputInteger : public QDialog {
  Q_OBJECT
public:
  TfInputInteger(QWidget* Parent, const QString& Caption, int32_t Value, int32_t Min, int32_t Default, int32_t Max);

  QLabel* LabelRange;
  QLineEdit* EditValue;
  QLabel* LabelError;  // why the text was refused
  QPushButton *ButtonApply, *ButtonOK, *ButtonCancel;
  // Called with every value applied, by "Apply" and by "OK".
  std::function<void(int32_t)> OnApply;

  int32_t Value() const { return FValue; }
  // Reads the text; an accepted value is applied, a refused text is explained. True when accepted.
  bool ApplyText();
  void accept() override;

private:
  int32_t FValue, FMin, FDefault, FMax;
};

// Asks for a number within Min and Max. Confirmed: the value read; cancelled: Value as given
// (values applied before are for the caller to take back).
int32_t InputInteger(QWidget* Parent, const QString& Caption, int32_t Value, int32_t Min, int32_t Default, int32_t Max,
                     std::function<void(int32_t)> OnApply);

// How the dialog is run: modally by default; tests answer it through the real dialog instead.
using TInputIntegerRunner = std::function<bool(TfInputInteger& Dialog)>;
TInputIntegerRunner SetInputIntegerRunner(TInputIntegerRunner Runner);
