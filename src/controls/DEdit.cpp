/*
 * Adds Ctrl+A select-all to the platform's line edit, a button-coloured read-only look, and
 * setting a text with the view at its start.
 */
#include "controls/DEdit.h"

#include <QKeyEvent>

bool IsSelectAllKey(const QKeyEvent* Event) {
  // The keypad flag is masked off, so Ctrl+Shift+A or Ctrl+Alt+A does not count.
  return Event->key() == Qt::Key_A && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

TDEdit::TDEdit(QWidget* Parent) : QLineEdit(Parent) {}

void TDEdit::SetReadOnlyFace() {
  setReadOnly(true);
  QPalette Pal = palette();
  Pal.setColor(QPalette::Base, Pal.color(QPalette::Button));
  setPalette(Pal);
}

void TDEdit::ShowText(const QString& Text) {
  setText(Text);
  setCursorPosition(0);
}

void TDEdit::keyPressEvent(QKeyEvent* Event) {
  if (IsSelectAllKey(Event))
    selectAll();
  else
    QLineEdit::keyPressEvent(Event);
}
