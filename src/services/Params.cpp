#include "services/Params.h"

#include <algorithm>
#include <exception>

#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"

std::vector<TParam> ParamRegistry;
int FileParamIndex = -1;
int NumberParamIndex = -1;

namespace {
std::string UpperAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

// A double quote at the start and one at the end go; each on its own.
std::string WithoutQuotes(std::string Text) {
  if (!Text.empty() && Text.front() == '"') Text.erase(0, 1);
  if (!Text.empty() && Text.back() == '"') Text.pop_back();
  return Text;
}

struct TMatch {
  int Index = -1;  // into ParamRegistry; -1 when no name matches
  std::string Value;
};

// The first registered name that the argument (quotes and switch character gone) begins with.
TMatch MatchParam(const std::string& Argument) {
  const std::string Upper = UpperAscii(Argument);
  for (size_t i = 0; i < ParamRegistry.size(); ++i) {
    const std::string Name = UpperAscii(ParamRegistry[i].Name);
    if (Name.empty() || Upper.compare(0, Name.size(), Name) != 0) continue;
    std::string Value = Argument.substr(Name.size());
    if (!Value.empty() && Value.front() == '=') Value.erase(0, 1);
    return {static_cast<int>(i), WithoutQuotes(Value)};
  }
  return {};
}

// The argument ready for matching; false when nothing is left of it. Switch tells whether it
// began with "-" or "/"; "--", which Linux users type out of habit, counts as one "-".
bool PrepareArgument(std::string& Argument, bool& Switch) {
  Argument = WithoutQuotes(Argument);
  Switch = !Argument.empty() && (Argument.front() == '-' || Argument.front() == '/');
  if (Switch) Argument.erase(0, Argument.rfind("--", 0) == 0 ? 2 : 1);
  return !Argument.empty();
}

void CallAction(int Index, const std::string& Value) {
  try {
    ParamRegistry[static_cast<size_t>(Index)].Action(Value);
  } catch (const std::exception& Error) {
    ReportException(Error);
  }
}
}  // namespace

void RegisterParam(const std::string& Name, const std::string& Description, TParamProcedure Action) {
  std::string Compact = Name;
  Compact.erase(std::remove(Compact.begin(), Compact.end(), ' '), Compact.end());
  ParamRegistry.push_back({Compact, Description, std::move(Action)});
  const int Index = static_cast<int>(ParamRegistry.size()) - 1;
  if (Compact == "--file") FileParamIndex = Index;
  if (Compact == "--number") NumberParamIndex = Index;
}

void ClearParams() {
  ParamRegistry.clear();
  FileParamIndex = -1;
  NumberParamIndex = -1;
}

std::vector<std::string> SplitCommandLine(const std::string& Text) {
  std::vector<std::string> Arguments;
  std::string Current;
  bool Quoted = false;
  auto Finish = [&] {
    if (Arguments.empty() || Current.size() >= 2) Arguments.push_back(Current);
    Current.clear();
  };
  for (const char c : Text) {
    if (c == '"') Quoted = !Quoted;
    if (c == ' ' && !Quoted) {
      Finish();
      continue;
    }
    Current += c;
  }
  Finish();
  return Arguments;
}

std::string CommandLineText(const std::vector<std::string>& Arguments) {
  std::string Text;
  for (const std::string& Argument : Arguments) {
    if (!Text.empty()) Text += ' ';
    Text += Argument.find(' ') == std::string::npos ? Argument : '"' + Argument + '"';
  }
  return Text;
}

namespace {
// Every argument after the program's name; pieces shorter than two characters are nothing.
void ProcessArguments(const std::vector<std::string>& Arguments) {
  for (size_t i = 1; i < Arguments.size(); ++i)
    if (Arguments[i].size() >= 2) ProcessParameter(Arguments[i]);
}
}  // namespace

void ReadCommandLine(const std::string& Text) {
  MainLogAdd("Reading command line: " + Text, mlInformation);
  ProcessArguments(SplitCommandLine(Text));
}

// Joined into one text and split again, an argument with a lone double quote would swallow the
// arguments after it ("x\"" "Exit"): the system's own split is kept instead.
void ReadCommandLine(const std::vector<std::string>& Arguments) {
  MainLogAdd("Reading command line: " + CommandLineText(Arguments), mlInformation);
  ProcessArguments(Arguments);
}

void ProcessParameter(const std::string& Written) {
  std::string Argument = Written;
  bool Switch = false;
  if (!PrepareArgument(Argument, Switch)) return;
  if (const TMatch Match = MatchParam(Argument); Match.Index >= 0) return CallAction(Match.Index, Match.Value);
  if (!Switch && FileParamIndex >= 0) {
    const std::string FullName = ExpandDir(Argument);
    if (FileExists(FullName) || DirectoryExists(FullName)) return CallAction(FileParamIndex, Argument);
    return ReportWarning("Command line file %1 not found.", {FullName});
  }
  if (!Switch && NumberParamIndex >= 0 && Argument.front() >= '0' && Argument.front() <= '9')
    return CallAction(NumberParamIndex, Argument);
  // The argument as the user typed it, switch character included.
  ReportWarning("Illegal %1 command line parameter.", {WithoutQuotes(Written)});
}

std::optional<std::string> ParamValue(const std::vector<std::string>& Arguments, const std::string& Name) {
  std::optional<std::string> Value;
  for (size_t i = 1; i < Arguments.size(); ++i) {
    if (Arguments[i].size() < 2) continue;
    std::string Argument = Arguments[i];
    bool Switch = false;
    if (!PrepareArgument(Argument, Switch)) continue;
    const TMatch Match = MatchParam(Argument);
    if (Match.Index >= 0 && ParamRegistry[static_cast<size_t>(Match.Index)].Name == Name) Value = Match.Value;
  }
  return Value;
}

std::string ParameterHelpText() {
  std::string Text = "Parameter\tDescription\n" + std::string(78, '-') + "\n";
  for (const TParam& Param : ParamRegistry) Text += Param.Name + "\t\t" + Param.Description + "\n";
  return Text + ".";
}

void ShowParameterHelp() { ReportInformation(ParameterHelpText()); }

void RegisterLogParam() {
  std::string Levels;
  for (int Level = mlConfirmation; Level <= mlNone; ++Level)
    Levels += (Levels.empty() ? "" : "|") + MessageLevelNames(static_cast<TMessageLevel>(Level));
  RegisterParam("Log", "Logging level: Log[" + Levels + "]",
                [](const std::string& Value) { SetMainLoggingLevel(MessageLevelFromText(Value)); });
}
