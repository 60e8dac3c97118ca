#pragma once
// Levels of messages, log lines and parser messages, in rising order.

#include <string>

enum TMessageLevel { mlConfirmation, mlDebug, mlInformation, mlWarning, mlError, mlFatalError, mlNone };

// "Confirmation", "Debug", "Information", "Warning", "Error", "Fatal Error", "None".
const std::string& MessageLevelNames(TMessageLevel Level);

// The level a text names: empty gives Information, a text beginning with "0" gives None; otherwise
// the text with its first letter in upper case and the rest in lower case is looked up among the
// names above ("fatal error" is thus not found: Information).
TMessageLevel MessageLevelFromText(const std::string& Text);
