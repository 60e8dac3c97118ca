#pragma once
// The subcommands of lintavo-cli. Each reads its own options (after the subcommand's name) and
// returns the exit code: 0 success, 1 a measurement or device failure; a usage error raises
// EUsageError (exit code 2), a failure may raise ERunFailure.

#include <string>
#include <vector>

#include "cli/CommandLine.h"

struct TCommand {
  std::string Name;
  std::string Operands;  // for the usage line ("getr|getc|getu|geth|getf")
  std::string Summary;
  std::vector<TOptionRule> Options;  // besides --help
  int (*Run)(const TCommandLine& Line);
  std::string Details;  // after the options in its --help
};

const std::vector<TCommand>& Commands();
const TCommand* FindCommand(const std::string& Name);
std::string CommandHelp(const TCommand& Command);

// Each subcommand's table entry, from its own file.
TCommand DevicesCommand();
TCommand MeasureCommand();
TCommand ProbeCommand();
TCommand GenerateCommand();
TCommand MorseCommand();
TCommand In8Command();
TCommand Out8Command();

// The option --format csv|json that the subcommands with results take.
TOptionRule FormatOptionRule();
// Options joined: the first list, then the second.
std::vector<TOptionRule> Joined(std::vector<TOptionRule> First, const std::vector<TOptionRule>& Second);
