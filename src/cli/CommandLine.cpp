/*
 * Splits a subcommand's arguments into option values and operands by a list of option rules, then
 * answers lookups on the result. The constructor walks the arguments once, and each recognized
 * option appends its value to a list kept under the rule's long name. So "-n 3" and "--repeat=3"
 * land in the same list, and a switch appends an empty value. Everything else goes to the operands
 * in the order given. OptionHelp renders the same rules as aligned help lines.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace {
// Linear search; when two rules share a name, the first one wins.
const TOptionRule* FindLong(const std::vector<TOptionRule>& Rules, const std::string& Name) {
  for (const TOptionRule& Rule : Rules)
    if (Rule.Name == Name) return &Rule;
  return nullptr;
}

const TOptionRule* FindShort(const std::vector<TOptionRule>& Rules, char Short) {
  // The Rule.Short test keeps rules that have no short form from matching.
  for (const TOptionRule& Rule : Rules)
    if (Rule.Short && Rule.Short == Short) return &Rule;
  return nullptr;
}
}  // namespace

TCommandLine::TCommandLine(const std::vector<std::string>& Arguments, const std::vector<TOptionRule>& Rules) {
  bool OptionsEnded = false;
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& Argument = Arguments[i];
    // "-" alone and anything after "--" are operands; so is a negative number ("-5").
    const bool Negative = Argument.size() > 1 && Argument[0] == '-' && (std::isdigit(static_cast<unsigned char>(Argument[1])) || Argument[1] == '.');
    // Empty arguments and "-" fail the size test and become operands. Because of the Negative
    // test, a short option named by a digit is never recognized.
    if (OptionsEnded || Argument.size() < 2 || Argument[0] != '-' || Negative) {
      FOperands.push_back(Argument);
      continue;
    }
    // This test runs after the operand test, so a second "--" after the first is kept as an
    // operand.
    if (Argument == "--") {
      OptionsEnded = true;
      continue;
    }
    const TOptionRule* Rule = nullptr;
    std::string Written, Value;
    bool Attached = false;
    // Long form: "--repeat=3" gives Written "--repeat", the name "repeat" and the attached value
    // "3". "--repeat=" attaches an empty value.
    if (Argument[1] == '-') {
      const size_t Equal = Argument.find('=');
      Written = Argument.substr(0, Equal);
      Rule = FindLong(Rules, Written.substr(2));
      if (Equal != std::string::npos) {
        Value = Argument.substr(Equal + 1);
        Attached = true;
      }
    } else {
      // Short form: "-n3" gives Written "-n" and the attached value "3". Switches cannot be
      // bundled: "-ab" is -a with the value "b".
      Written = Argument.substr(0, 2);
      Rule = FindShort(Rules, Argument[1]);
      if (Argument.size() > 2) {
        Value = Argument.substr(2);
        Attached = true;
      }
    }
    if (!Rule) throw EUsageError("unknown option '" + Written + "'");
    if (!Rule->TakesValue) {
      if (Attached) throw EUsageError("option '" + Written + "' takes no value");
      // Each occurrence of a switch adds one empty entry, so Has is true and Values counts the
      // repeats.
      FValues[Rule->Name].push_back({});
      continue;
    }
    if (!Attached) {
      if (i + 1 >= Arguments.size()) throw EUsageError("option '" + Written + "' needs a value (" + Rule->Value + ")");
      // The next argument is taken as the value even when it starts with '-', so "-n -5" gives
      // "-5".
      Value = Arguments[++i];
    }
    FValues[Rule->Name].push_back(Value);
  }
}

std::string TCommandLine::Value(const std::string& Name, const std::string& Default) const {
  const auto Found = FValues.find(Name);
  // back() cannot hit an empty list, because a list is only created by a push.
  return Found == FValues.end() ? Default : Found->second.back();
}

std::vector<std::string> TCommandLine::Values(const std::string& Name) const {
  const auto Found = FValues.find(Name);
  return Found == FValues.end() ? std::vector<std::string>() : Found->second;
}

std::string OptionHelp(const std::vector<TOptionRule>& Rules) {
  std::vector<std::string> Heads;
  size_t Width = 0;
  for (const TOptionRule& Rule : Rules) {
    // "  -x, " and the six spaces are both six characters wide, so every long name starts in the
    // same column.
    std::string Head = Rule.Short ? std::string("  -") + Rule.Short + ", " : std::string("      ");
    Head += "--" + Rule.Name + (Rule.TakesValue ? " " + Rule.Value : "");
    Width = std::max(Width, Head.size());
    Heads.push_back(Head);
  }
  std::string Text;
  for (size_t i = 0; i < Rules.size(); ++i)
    Text += Heads[i] + std::string(Width + 2 - Heads[i].size(), ' ') + Rules[i].Help + "\n";
  return Text;
}
