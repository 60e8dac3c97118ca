#pragma once
// Levels of messages, log lines and parser messages, in rising order.

#include <string>

enum TMessageLevel { mlConfirmation, mlDebug, mlInformation, mlWarning, mlError, mlFatalError, mlNone };

// "Confirmation", "Debug", "Information", "Warning", "Error", "Fatal Error", "None".
const std::string& MessageLevelNames(TMessageLevel Level);
