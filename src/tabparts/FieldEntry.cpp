/*
 * Reads a field's text through a reader that may throw EConvertError, marks the field red with the
 * refusal as its tool tip, or clears that mark on success. The refusal is then rethrown;
 * WhileTyping wraps a handler so that refusals stop there.
 */
#include "tabparts/FieldEntry.h"

#include <QComboBox>
#include <QLineEdit>

#include "instruments/FieldSettings.h"
#include "numeric/DParser.h"

namespace {
void MarkField(QComboBox* Field, const QString& Refusal) {
  // An editable combo box shows its text in its line edit, so the colour has to be set there.
  QWidget* Text = Field->isEditable() ? static_cast<QWidget*>(Field->lineEdit()) : Field;
  QPalette Colours = Text->palette();
  // An empty refusal puts back the combo box's own text colour, which clears an earlier red mark.
  Colours.setColor(QPalette::Text, Refusal.isEmpty() ? Field->palette().color(QPalette::Text) : QColor(Qt::red));
  Text->setPalette(Colours);
  Field->setToolTip(Refusal);
}
}  // namespace

long double ReadField(QComboBox* Field, const std::function<long double(const std::string& Text)>& Read) {
  try {
    const long double Value = Read(Field->currentText().toStdString());
    MarkField(Field, {});
    return Value;
  } catch (const EConvertError& Error) {
    MarkField(Field, QString::fromStdString(Error.what()));
    // The refusal is rethrown after marking, so the caller still learns of it.
    throw;
  }
}

long double FieldValue(QComboBox* Field, long double Min, long double Default, long double Max) {
  return ReadField(Field, [&](const std::string& Text) { return NumberFromText(Text, true, nullptr, Min, Default, Max); });
}

long double FieldValue(QComboBox* Field, const TFieldSetting& Setting) {
  return ReadField(Field, [&](const std::string& Text) { return ReadFieldText(Setting, Text, true); });
}

std::function<void()> WhileTyping(std::function<void()> Handler) {
  return [Handler = std::move(Handler)] {
    try {
      Handler();
    } catch (const EConvertError&) {
      // the field is marked; the user is still typing
    }
  };
}
