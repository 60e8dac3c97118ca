/*
 * Answers "--help", "-h" and "--version" by printing to standard output and giving an exit code,
 * with the help built around the registered parameter table. It also checks, before any window is
 * made, whether a display can be reached.
 */
#include "app/StandardOptions.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/Params.h"
#include "services/ProjectInfo.h"

namespace {
std::string Environment(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value ? Value : "";
}
}  // namespace

std::string ProgramHelpText() {
  std::string Table = ParameterHelpText();
  if (!Table.empty() && Table.back() == '.') Table.pop_back();  // the dialog's closing mark
  return "Usage: lintavo [PARAMETER]...\n"
         "A serial port's modem lines as a small lab instrument: line monitor, logic probe, signal generator,\n"
         "Morse keyer, measurements of R, C, U, f and transistor gain, 8-bit clocked transfers.\n"
         "\n"
         "Parameters are read in any letter case, with or without a leading \"-\" or \"/\", a value after\n"
         "the name or after \"=\" (Log=Debug, -Device=sim). A second start hands its parameters to the\n"
         "running program and ends with exit code 1.\n"
         "\n" +
         Table +
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "Measurements from scripts, without a window: lintavo-cli --help, and the manual pages lintavo(1)\n"
         "and lintavo-cli(1).\n";
}

std::string ProgramVersionText() { return "lintavo " + ProjectInfo(piProductVersion) + "\n"; }

std::optional<int> AnswerStandardOptions(const std::vector<std::string>& Arguments) {
  // Exactly the program name plus one argument: "lintavo --help" has size 2, while "lintavo --help
  // -x" gives nullopt and goes on to the normal start.
  if (Arguments.size() != 2) return std::nullopt;
  const std::string& Argument = Arguments[1];
  std::string Text;
  if (Argument == "--help" || Argument == "-h")
    Text = ProgramHelpText();
  else if (Argument == "--version")
    Text = ProgramVersionText();
  else
    return std::nullopt;
  std::fwrite(Text.data(), 1, Text.size(), stdout);
  // The result is 0 only if the flush succeeded and the stream shows no error; otherwise the
  // reason goes to standard error and the code is 1.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "lintavo: standard output cannot be written: %s\n", std::strerror(errno));
  return 1;
}

bool DisplayAvailable(std::string& Why) {
  const std::string Platform = Environment("QT_QPA_PLATFORM");
  const std::string X11Display = Environment("DISPLAY");
  // Platforms that need no display (offscreen, vnc, ...) and Wayland are Qt's to judge.
  if (!Platform.empty() && Platform.rfind("xcb", 0) != 0) return true;
  if (Platform.empty() && X11Display.empty()) {
    if (!Environment("WAYLAND_DISPLAY").empty()) return true;
    Why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  // With DISPLAY empty, nullptr lets Xlib look up the display name itself.
  Display* Connection = XOpenDisplay(X11Display.empty() ? nullptr : X11Display.c_str());
  if (!Connection) {
    Why = "cannot open display '" + X11Display + "'";
    return false;
  }
  // The connection only proves the display can be reached, so it is closed at once.
  XCloseDisplay(Connection);
  return true;
}
