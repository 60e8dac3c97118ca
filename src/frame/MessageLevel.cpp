/*
 * Turns a message level into the name shown for it.
 */
#include "frame/MessageLevel.h"

const std::string& MessageLevelNames(TMessageLevel Level) {
  static const std::string Names[] = {"Confirmation", "Debug", "Information", "Warning", "Error", "Fatal Error", "None"};
  // Any value outside the enum, such as a cast 9, gets "None".
  return Names[Level >= mlConfirmation && Level <= mlNone ? Level : mlNone];
}
