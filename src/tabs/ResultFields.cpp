/*
 * Formats result numbers with FormatFloatGeneral, and colours a result field's base red or back to
 * its palette's button colour.
 */
#include "tabs/ResultFields.h"

#include "controls/DEdit.h"
#include "numeric/OutputFormat.h"

QString ResultText(long double X) { return QString::fromStdString(FormatFloatGeneral(X)); }

void MarkResult(TDEdit* Edit, bool Red) {
  QPalette Pal = Edit->palette();
  Pal.setColor(QPalette::Base, Red ? QColor(Qt::red) : Pal.color(QPalette::Button));
  Edit->setPalette(Pal);
}
