/*
 * Holds the table of subcommands and the helpers that look them up and build their help text, plus
 * the devices subcommand. Commands builds the list once, on its first call, from each subcommand's
 * factory. FindCommand searches that list by name, and CommandHelp composes the usage line,
 * summary, options and details.
 */
#include "cli/Commands.h"

#include "port/PortDevices.h"
#include "cli/ResultTable.h"

const std::vector<TCommand>& Commands() {
  // A function-local static, so the pointers FindCommand returns stay valid for the rest of the
  // program.
  static const std::vector<TCommand> All = {DevicesCommand(), MeasureCommand(), ProbeCommand(), GenerateCommand(),
                                            MorseCommand(),   In8Command(),     Out8Command()};
  return All;
}

const TCommand* FindCommand(const std::string& Name) {
  for (const TCommand& Command : Commands())
    if (Command.Name == Name) return &Command;
  return nullptr;
}

std::string CommandHelp(const TCommand& Command) {
  std::vector<TOptionRule> Options = Command.Options;
  // Options is a copy, so --help is added to the help text without changing the command's own
  // option list.
  Options.push_back({"help", 'h', false, "", "show this help and exit"});
  return "Usage: lintavo-cli " + Command.Name + (Command.Operands.empty() ? "" : " " + Command.Operands) +
         " [OPTION]...\n" + Command.Summary + "\n\nOptions:\n" + OptionHelp(Options) +
         (Command.Details.empty() ? "" : "\n" + Command.Details);
}

TOptionRule FormatOptionRule() { return {"format", 'f', true, "csv|json", "CSV with a header line (default), or one JSON object a line"}; }

// First is taken by value, extended and returned.
std::vector<TOptionRule> Joined(std::vector<TOptionRule> First, const std::vector<TOptionRule>& Second) {
  First.insert(First.end(), Second.begin(), Second.end());
  return First;
}

namespace {
int RunDevices(const TCommandLine& Line) {
  if (!Line.Operands().empty()) throw EUsageError("devices takes no operand");
  TResultTable Table(OutputFormatFrom(Line.Value("format", "csv")), {{"id", ""}, {"caption", ""}});
  // The CSV header is written with the first row, so with no devices nothing at all is printed.
  for (const TPortDevice& Device : ListPortDevices())
    Table.Row({Device.Id, Device.Caption});
  return 0;
}
}  // namespace

TCommand DevicesCommand() {
  // Fields in order: name, no operands, summary, options, run function, details.
  return {"devices", "", "Lists the port devices as the main window's Device list does: id and caption.",
          {FormatOptionRule()}, RunDevices, "The id is what --device takes.\n"};
}
