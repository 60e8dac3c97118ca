/*
 * Keys that IsSelectAllKey accepts select the whole text; all others keep the platform's handling.
 */
#include "controls/DMemo.h"

#include <QKeyEvent>

#include "controls/DEdit.h"

TDMemo::TDMemo(QWidget* Parent) : QPlainTextEdit(Parent) {}

void TDMemo::keyPressEvent(QKeyEvent* Event) {
  if (IsSelectAllKey(Event))
    selectAll();
  else
    QPlainTextEdit::keyPressEvent(Event);
}
