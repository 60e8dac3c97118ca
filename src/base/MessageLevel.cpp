/*
 * Converts message levels to their display names and back; the reverse lookup scans the same name
 * table.
 */
#include "base/MessageLevel.h"

const std::string& MessageLevelNames(TMessageLevel Level) {
  static const std::string Names[] = {"Confirmation", "Debug", "Information", "Warning", "Error", "Fatal Error", "None"};
  // An out-of-range value gives "None" instead of reading past the table.
  return Names[Level >= mlConfirmation && Level <= mlNone ? Level : mlNone];
}

TMessageLevel MessageLevelFromText(const std::string& Text) {
  if (Text.empty()) return mlInformation;
  if (Text[0] == '0') return mlNone;
  std::string Capitalised;
  // A single character other than "0" leaves Capitalised empty, which matches no name and so gives
  // Information.
  if (Text.size() > 1) {
    Capitalised = Text;
    for (char& c : Capitalised)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (Capitalised[0] >= 'a' && Capitalised[0] <= 'z') Capitalised[0] = static_cast<char>(Capitalised[0] - 'a' + 'A');
  }
  for (int Level = mlConfirmation; Level <= mlNone; ++Level)
    if (MessageLevelNames(static_cast<TMessageLevel>(Level)) == Capitalised) return static_cast<TMessageLevel>(Level);
  return mlInformation;
}
