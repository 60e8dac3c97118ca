/*
 * Turns numbers into field items through FormatReal, one item per value, in the order given.
 */
#include "tabparts/NumberItems.h"

#include "numeric/OutputFormat.h"

QString NumberItem(long double Value) { return QString::fromStdString(FormatReal(2, Value)); }

QStringList NumberItems(std::initializer_list<long double> Values) {
  QStringList Items;
  for (long double Value : Values) Items << NumberItem(Value);
  return Items;
}
