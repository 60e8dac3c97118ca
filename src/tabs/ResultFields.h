#pragma once
// How the measuring tabs show a result in a read-only field.

#include <QString>

class TDEdit;

// A number in the general format of the results.
QString ResultText(long double X);
// The face of a result field: red marks a time-out or a line found high.
void MarkResult(TDEdit* Edit, bool Red);
