#pragma once
// GNU-style options of a subcommand: "--name value", "--name=value", short "-x" forms, "--" to
// end the options; options may come before, between and after the operands.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A command line the program cannot run: exit code 2, with the message and a hint at --help.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A device that cannot be opened, a setting that cannot be read, a measurement that fails, results
// that cannot be written: exit code 1 with the message on standard error.
class ERunFailure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TOptionRule {
  std::string Name;    // without the dashes
  char Short = 0;      // 0: no short form
  bool TakesValue = false;
  std::string Value;   // the value's name in the help ("SECONDS")
  std::string Help;
};

class TCommandLine {
public:
  // Raises EUsageError for an unknown option, a missing value, or a value given to a switch.
  TCommandLine(const std::vector<std::string>& Arguments, const std::vector<TOptionRule>& Rules);
  bool Has(const std::string& Name) const { return FValues.count(Name) > 0; }
  // The last value given; Default when the option is absent.
  std::string Value(const std::string& Name, const std::string& Default = {}) const;
  // Every value given, in order (for options that may repeat).
  std::vector<std::string> Values(const std::string& Name) const;
  const std::vector<std::string>& Operands() const { return FOperands; }

private:
  std::map<std::string, std::vector<std::string>> FValues;
  std::vector<std::string> FOperands;
};

// The option lines of a help text, one option a line, the descriptions in one column.
std::string OptionHelp(const std::vector<TOptionRule>& Rules);
