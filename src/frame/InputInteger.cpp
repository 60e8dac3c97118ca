/*
 * Builds and runs the one-number dialog. The constructor lays out a range label, the edit, a
 * hidden error label and three buttons. ApplyText parses the edit through IntegerFromText with the
 * dialog's bounds and default, and both Apply and OK go through it, so OK closes the dialog only
 * once the text is accepted. InputInteger creates the dialog on the stack, hands it the caller's
 * OnApply, runs it through the installed runner or exec(), and returns the stored value only when
 * confirmed.
 */
#include "frame/InputInteger.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "numeric/DParser.h"

namespace {
// The runner InputInteger uses when one is set; it is empty at first, so the dialog runs through
// exec().
TInputIntegerRunner Runner;
}

TfInputInteger::TfInputInteger(QWidget* Parent, const QString& Caption, int32_t Value, int32_t Min, int32_t Default,
                               int32_t Max)
    : QDialog(Parent), FValue(Value), FMin(Min), FDefault(Default), FMax(Max) {
  setObjectName("fInputInteger");
  if (Parent) setFont(Parent->font());  // a window does not take its owner's font by itself
  setWindowTitle(Caption);
  // With Min 1, Max 100 and Default 10 the label reads "1 to 100 (empty: 10)".
  LabelRange = new QLabel(QString("%1 to %2 (empty: %3)").arg(Min).arg(Max).arg(Default), this);
  EditValue = new QLineEdit(QString::number(Value), this);
  EditValue->setObjectName("EditValue");
  // With the whole text selected, the first key typed replaces the current value.
  EditValue->selectAll();
  LabelError = new QLabel(this);
  LabelError->setObjectName("LabelError");
  LabelError->setWordWrap(true);
  LabelError->hide();
  ButtonApply = new QPushButton("&Apply", this);
  ButtonApply->setObjectName("ButtonApply");
  // Only OK is the default button, so Enter goes through accept() and its check; Apply and Cancel
  // have auto-default off, so focusing them does not take Enter over.
  ButtonApply->setAutoDefault(false);
  ButtonOK = new QPushButton("OK", this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setAutoDefault(false);
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ApplyText(); });
  connect(ButtonOK, &QPushButton::clicked, this, &TfInputInteger::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &TfInputInteger::reject);

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(ButtonApply);
  Buttons->addWidget(ButtonOK);
  Buttons->addWidget(ButtonCancel);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(LabelRange);
  Layout->addWidget(EditValue);
  Layout->addWidget(LabelError);
  Layout->addLayout(Buttons);
}

bool TfInputInteger::ApplyText() {
  try {
    // On a refused text FValue keeps its last accepted value, because the assignment never
    // happens.
    FValue = IntegerFromText(EditValue->text().toStdString(), true, FMin, FDefault, FMax, 1, nullptr);
  } catch (const EConvertError& Error) {
    LabelError->setText(QString::fromStdString(Error.what()));
    LabelError->show();
    EditValue->setFocus();
    return false;
  }
  LabelError->hide();
  // The edit then shows the number that was read rather than the text that was typed.
  EditValue->setText(QString::number(FValue));
  if (OnApply) OnApply(FValue);
  return true;
}

void TfInputInteger::accept() {
  // OK and Enter close the dialog only after the text was accepted; a refused text leaves it open
  // with the reason shown.
  if (ApplyText()) QDialog::accept();
}

int32_t InputInteger(QWidget* Parent, const QString& Caption, int32_t Value, int32_t Min, int32_t Default, int32_t Max,
                     std::function<void(int32_t)> OnApply) {
  TfInputInteger Dialog(Parent, Caption, Value, Min, Default, Max);
  Dialog.OnApply = std::move(OnApply);
  // A runner decides the outcome itself using the real dialog; without one, exec() runs it
  // modally.
  const bool Confirmed = Runner ? Runner(Dialog) : Dialog.exec() == QDialog::Accepted;
  // Cancelling returns the Value passed in, even when Apply has already sent other values to
  // OnApply.
  return Confirmed ? Dialog.Value() : Value;
}

TInputIntegerRunner SetInputIntegerRunner(TInputIntegerRunner NewRunner) {
  // The swap installs the new runner and returns the old one, so a caller can put it back; an
  // empty runner restores exec().
  std::swap(NewRunner, Runner);
  return NewRunner;
}
