#pragma once
// Reading the main window's number fields. A field whose text number entry refuses is marked (red
// text, the message as its tool tip) until it reads again, so the user sees which field it was.

#include <functional>
#include <string>

class QComboBox;
struct TFieldSetting;

// A setting typed in a field, read by number entry with the user's separators.
long double FieldValue(QComboBox* Field, long double Min, long double Default, long double Max);

// A field of the shared table (instruments/FieldSettings.h), read as the table says.
long double FieldValue(QComboBox* Field, const TFieldSetting& Setting);

// Any other reading of a field's text (a ratio, an integer), with the same marking.
long double ReadField(QComboBox* Field, const std::function<long double(const std::string& Text)>& Read);

// The change handler of fields that are read on every keystroke. A text still being typed ("2" on
// the way to "2e-6") is often refused; a modal box there would swallow the next keys, so a refusal
// only marks its field and the last accepted setting stays. Other errors pass on to the caller.
std::function<void()> WhileTyping(std::function<void()> Handler);
