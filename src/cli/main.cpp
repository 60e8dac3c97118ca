// lintavo-cli: the instruments of lintavo without a window, for scripts. Subcommands with GNU-style
// options; results on standard output, messages on standard error; exit code 0 success, 1 a
// measurement or device failure, 2 a usage error.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Workbench.h"
#include "services/Files.h"
#include "services/Msg.h"
#include "services/ProjectInfo.h"
#include "numeric/DParser.h"
#include "numeric/Functions.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "port/PortErrors.h"

namespace {
const char* const Program = "lintavo-cli";

std::string ProgramHelp() {
  std::string Text =
      "Usage: lintavo-cli COMMAND [OPTION]... [OPERAND]...\n"
      "The instruments of lintavo without a window: measurements, the logic probe, the generator, the\n"
      "Morse keyer and the 8-bit transfers on a serial port's modem lines, for scripts.\n"
      "\nCommands:\n";
  for (const TCommand& Command : Commands()) {
    const std::string Head = "  " + Command.Name;
    Text += Head + std::string(12 - Head.size(), ' ') + Command.Summary.substr(0, Command.Summary.find('\n')) + "\n";
  }
  return Text +
         "\nOptions:\n"
         "  -h, --help     show this help and exit (after a command: the command's help)\n"
         "      --version  show the version and exit\n"
         "\n"
         "Settings not given come from the options file of lintavo (read only). --device sim is the simulated\n"
         "bench, with --bench NAME=VALUE for its parts. Results go to standard output as CSV or JSON Lines.\n"
         "Exit codes: 0 success, 1 a measurement or device failure, 2 a usage error, 130 ended by Ctrl+C.\n";
}

int Usage(const std::string& Message, const std::string& Command) {
  std::fprintf(stderr, "%s: %s\nTry '%s%s --help' for more information.\n", Program, Message.c_str(), Program,
               Command.empty() ? "" : (" " + Command).c_str());
  return 2;
}

int Print(const std::string& Text) {
  if (std::fputs(Text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "%s: standard output cannot be written: %s\n", Program, std::strerror(errno));
  return 1;
}

bool PortFailed = false;

void InitCompanion() {
  InitPaths();
  // The companion only reads the user folder: one made for it would tell lintavo that its first
  // run is over (no menu entry made, no Global Options shown at its first start).
  if (!UserAppDirExisted) {
    rmdir(UserAppDir.c_str());
    rmdir((AppDataDir + ProjectInfo(piCompanyName)).c_str());
  }
  InitPerformanceCounter();
  LoadRegionalSettings();
  RegisterStandardFunctions();
  // Reports have no dialog here: they go to standard error, questions are not answered (a file
  // operation that fails is not retried).
  EchoReportsToStandardError(Program, mlWarning);
  SetPortErrorHandler([](const std::string& Text) {
    PortFailed = true;
    ReportError(Text);
  });
  InstallInterruptHandlers();
}
}  // namespace

int main(int argc, char* argv[]) {
  // A file-size limit fails the write that passes it, which is reported; its signal would end the
  // program before the report.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> Arguments(argv + 1, argv + argc);
  if (Arguments.empty()) return Usage("a command is needed", "");
  const std::string& First = Arguments[0];
  if (First == "--help" || First == "-h") return Print(ProgramHelp());
  if (First == "--version") return Print(std::string(Program) + " " + ProjectInfo(piProductVersion) + "\n");
  const TCommand* Command = FindCommand(First);
  if (!Command) return Usage(First[0] == '-' ? "unknown option '" + First + "'" : "unknown command '" + First + "'", "");
  std::vector<TOptionRule> Options = Command->Options;
  Options.push_back({"help", 'h', false, "", ""});
  try {
    const TCommandLine Line(std::vector<std::string>(Arguments.begin() + 1, Arguments.end()), Options);
    if (Line.Has("help")) return Print(CommandHelp(*Command));
    InitCompanion();
    const int ExitCode = Command->Run(Line);
    return PortFailed && ExitCode == 0 ? 1 : ExitCode;
  } catch (const EUsageError& Error) {
    return Usage(Error.what(), Command->Name);
  } catch (const ERunFailure& Error) {
    std::fprintf(stderr, "%s: %s\n", Program, Error.what());
    return 1;
  } catch (const EConvertError& Error) {
    std::fprintf(stderr, "%s: %s\n", Program, Error.what());
    return 1;
  }
}
