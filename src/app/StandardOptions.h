#pragma once
// What every Linux program answers before it needs a display: "--help", "-h" and "--version"
// given alone, and a clear word when there is no display to open a window on.

#include <optional>
#include <string>
#include <vector>

// The text of "--help": the usage, the parameters as registered, and where to go for scripts.
std::string ProgramHelpText();
// "lintavo" and the product version.
std::string ProgramVersionText();

// For the program's arguments (the program's name first): the exit code when they asked for the
// help or the version only, which was printed to standard output; nothing otherwise. The
// parameter "Help" in its other spellings (Help, /help, -HELP) keeps its dialog.
std::optional<int> AnswerStandardOptions(const std::vector<std::string>& Arguments);

// Whether the windowing system the program would use can be reached; Why says what is missing.
bool DisplayAvailable(std::string& Why);
