#pragma once
// Numbers that the main window offers in its fields, written with the user's separators. Number
// entry reads the fields with those separators, so an item must be written with them to read as
// the number it shows: "1 000" is 1 where the comma groups, "13.5" is 135 where the point does.

#include <QString>
#include <QStringList>
#include <initializer_list>

QString NumberItem(long double Value);
QStringList NumberItems(std::initializer_list<long double> Values);
