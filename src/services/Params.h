#pragma once
// Command-line parameters. Parts of the program register a name, a description and an action at
// start-up; every argument then calls the action of the first registered name it begins with, in
// any letter case and with or without a leading "-" or "/". The same reading serves the program's
// own command line and any command line handed over later.

#include <functional>
#include <optional>
#include <string>
#include <vector>

using TParamProcedure = std::function<void(const std::string& Value)>;

struct TParam {
  std::string Name;  // as registered, without spaces
  std::string Description;
  TParamProcedure Action;
};

// The registry in registration order; the order decides which name an argument selects.
extern std::vector<TParam> ParamRegistry;
// The parameters registered as "--file" (bare file and folder names) and "--number" (bare
// numbers); -1 while there is none.
extern int FileParamIndex;
extern int NumberParamIndex;

void RegisterParam(const std::string& Name, const std::string& Description, TParamProcedure Action);
// Empties the registry.
void ClearParams();

// The arguments of a command line: blanks outside double quotes separate them, the quotes stay.
// Pieces shorter than two characters are dropped, the first argument (the program) is kept.
std::vector<std::string> SplitCommandLine(const std::string& Text);
// Arguments as one command line (for the log); an argument with a blank in it is put in quotes.
std::string CommandLineText(const std::vector<std::string>& Arguments);

// Logs the command line and processes every argument after the program's name.
void ReadCommandLine(const std::string& Text);
// The same for arguments the system has split already (the program's own): each stays one
// argument, whatever quotes and blanks it holds. Pieces shorter than two characters are skipped.
void ReadCommandLine(const std::vector<std::string>& Arguments);
void ProcessParameter(const std::string& Argument);
// What the arguments give the parameter registered as Name (its last mention), found as
// ReadCommandLine finds it but without calling any action; nothing when no argument selects it.
std::optional<std::string> ParamValue(const std::vector<std::string>& Arguments, const std::string& Name);

// The registry as a table: "Parameter", TAB, "Description", a rule, then one row a parameter.
std::string ParameterHelpText();
// Shows that table as an information message.
void ShowParameterHelp();

// "Log": the logging level of the main log, by the name of a level.
void RegisterLogParam();
