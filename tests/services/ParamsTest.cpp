/*
 * Tests the command-line parameter service: how arguments are matched to registered names, how a
 * command line is split and read, how a parameter's value is found without calling it, how bare
 * file names and numbers are handled, and how the help table is built. The fixture clears the
 * registry and registers Log followed by three recording parameters, so each test starts with the
 * same four in the same order. Tests drive ProcessParameter, ReadCommandLine or SplitCommandLine.
 * They then check the recorded calls, Log.Level and the warnings left in MessageHistory.
 */
#include "services/Params.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "FileFixture.h"

namespace {
// The program's first four parameters, "Log" with its real action on a log that records, the
// others recording what they were given; the program's paths in a folder of the test's own.
struct ParamsTest : FileFixture {
  // The registry is cleared first so that parameters from an earlier test are gone; registration
  // order matters because names are tried as prefixes in that order.
  ParamsTest() {
    ClearParams();
    RegisterLogParam();
    for (const char* Name : {"Help", "Minimized", "Exit"})
      RegisterParam(Name, "", [this, Name](const std::string& Value) { Calls.push_back(std::string(Name) + ":" + Value); });
    // Tests that never set the level start from mlInformation.
    Log.Level = mlInformation;
  }
  // Clearing again matters because the registered actions capture this and would dangle once the
  // fixture is gone.
  ~ParamsTest() override { ClearParams(); }
  // One "Name:Value" entry per action call, in call order.
  std::vector<std::string> Calls;
};

// A leading "/", "-" or "--" and surrounding quotes are stripped, and whatever follows the matched
// name is the value. Only one "=" is removed, so "exit==1" gives "=1", and a quoted value such as
// "soon" loses its quotes.
TEST_F(ParamsTest, NamesMatchAsPrefixesInRegistrationOrderInAnyCase) {
  const std::pair<const char*, const char*> Cases[] = {
      {"minimizedNow", "Minimized:Now"}, {"/help", "Help:"},        {"HELP", "Help:"},
      {"-Minimized", "Minimized:"},      {"\"Exit\"", "Exit:"},     {"Exit=\"soon\"", "Exit:soon"},
      {"exit==1", "Exit:=1"},            {"\"-HeLp=x y\"", "Help:x y"},
      // the double dash that Linux programs take as well
      {"--help", "Help:"},               {"--Minimized", "Minimized:"},
  };
  for (const auto& [Argument, Call] : Cases) {
    // Each case must produce exactly one call, so earlier calls are dropped.
    Calls.clear();
    ProcessParameter(Argument);
    EXPECT_EQ(Calls, std::vector<std::string>{Call}) << Argument;
  }
  // No case was taken as unknown.
  EXPECT_TRUE(MessageHistory.empty());
}

// ":" is not a separator: "-log:debug" hands ":debug" to the level parser, which does not know it
// and falls back to mlInformation, as does "Fatal Error".
TEST_F(ParamsTest, LogTakesTheLevelAfterItsNameWithOrWithoutSeparator) {
  const std::pair<const char*, TMessageLevel> Cases[] = {
      {"LogDebug", mlDebug},           {"Log=Debug", mlDebug},         {"LOG=debug", mlDebug},
      {"-log:debug", mlInformation},   {"Log=0", mlNone},              {"Log=Warning", mlWarning},
      {"\"Log=Fatal Error\"", mlInformation}, {"Log=\"error\"", mlError}, {"/Log=None", mlNone},
  };
  for (const auto& [Argument, Level] : Cases) {
    // Setting mlConfirmation before each case shows that a result of mlInformation was actually
    // set and not just left over.
    Log.Level = mlConfirmation;
    ProcessParameter(Argument);
    EXPECT_EQ(Log.Level, Level) << Argument;
  }
  // Starting from mlError shows that a bare "Log" resets the level instead of keeping it.
  Log.Level = mlError;
  ProcessParameter("Log");  // no value: the default level
  EXPECT_EQ(Log.Level, mlInformation);
}

// The warning shows the argument with its quotes stripped, as "a b" shows.
TEST_F(ParamsTest, UnknownArgumentsAreWarnedAboutAsWritten) {
  for (const char* Argument : {"x.txt", "-foo", "/dev/ttyUSB0", "\"a b\"", "12"}) ProcessParameter(Argument);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Illegal 'x.txt' command line parameter.",
                                                  "Illegal '-foo' command line parameter.",
                                                  "Illegal '/dev/ttyUSB0' command line parameter.",
                                                  "Illegal 'a b' command line parameter.",
                                                  "Illegal '12' command line parameter."}));
  // All five warnings are mlWarning-level messages; the first is checked for its type.
  ASSERT_EQ(MessageHistory.size(), 5u);
  EXPECT_EQ(MessageHistory[0].MsgType, mlWarning);
  // Empty arguments and lone switch characters are nothing.
  for (const char* Argument : {"", "\"\"", "-", "/", "\"-\""}) ProcessParameter(Argument);
  // Still five: empty arguments and lone switch characters add no warning.
  EXPECT_EQ(MessageHistory.size(), 5u);
  // No registered action fired for any of these arguments.
  EXPECT_TRUE(Calls.empty());
}

// Quoted blanks stay inside one piece with their quotes, and "\"a b\"c" stays whole. The
// one-character pieces "5" and "x" are dropped, but the first piece is kept whatever its length,
// as "l" shows.
TEST_F(ParamsTest, CommandLineSplitsAtBlanksOutsideQuotesAndSkipsShortPieces) {
  EXPECT_EQ(SplitCommandLine("lintavo  \"Log=Fatal Error\"   5 x \"a b\"c -Exit"),
            (std::vector<std::string>{"lintavo", "\"Log=Fatal Error\"", "\"a b\"c", "-Exit"}));
  EXPECT_EQ(SplitCommandLine("/usr/bin/lintavo HELP"), (std::vector<std::string>{"/usr/bin/lintavo", "HELP"}));
  EXPECT_EQ(SplitCommandLine("l"), std::vector<std::string>{"l"});

  // The first piece is the program, "5" is too short, x.txt is unknown and /Exit runs Exit.
  ReadCommandLine("lintavo  \"Log=warning\"   5 x.txt  /Exit");
  EXPECT_EQ(Log.Level, mlWarning);
  EXPECT_EQ(Calls, std::vector<std::string>{"Exit:"});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Illegal 'x.txt' command line parameter."});
  // The program's own name is never a parameter, even when it would match one.
  Calls.clear();
  // The lone piece is taken as the program's name.
  ReadCommandLine("Help");
  EXPECT_TRUE(Calls.empty());
}

// The exception from Fail is caught and logged at mlFatalError with its message, and reading goes
// on with Exit.
TEST_F(ParamsTest, ReadingIsLoggedAndAFailingActionEndsOnlyItsArgument) {
  RegisterParam("Fail", "", [](const std::string&) { throw std::runtime_error("broken"); });
  Log.Level = mlDebug;
  ReadCommandLine("lintavo Fail Exit");
  EXPECT_EQ(Calls, std::vector<std::string>{"Exit:"});
  // Exactly two lines: the command line being read, then the exception's text.
  ASSERT_EQ(Log.Lines.size(), 2u);
  EXPECT_EQ(Log.Lines[0], std::make_pair(std::string("Reading command line: lintavo Fail Exit"), mlInformation));
  EXPECT_EQ(Log.Lines[1], std::make_pair(std::string("broken"), mlFatalError));
}

TEST_F(ParamsTest, ArgumentsWithBlanksSurviveTheWayThroughOneCommandLine) {
  // Arguments containing blanks are quoted and the rest are joined by single blanks, so reading
  // the text back gives the same values.
  const std::string Text = CommandLineText({"/opt/my tools/lintavo", "Exit=/tmp/a b", "Help"});
  EXPECT_EQ(Text, "\"/opt/my tools/lintavo\" \"Exit=/tmp/a b\" Help");
  ReadCommandLine(Text);
  EXPECT_EQ(Calls, (std::vector<std::string>{"Exit:/tmp/a b", "Help:"}));
  // The value an argument gives a parameter, without calling it.
  Calls.clear();
  // Of the three matches, the value of the last one is returned, so EXIT="2" wins over -exit=1.
  EXPECT_EQ(ParamValue(SplitCommandLine("lintavo -exit=1 Help EXIT=\"2\""), "Exit"), "2");
  // No matching argument gives nullopt, while a match without a value gives "".
  EXPECT_EQ(ParamValue(SplitCommandLine("lintavo Help"), "Exit"), std::nullopt);
  EXPECT_EQ(ParamValue(SplitCommandLine("lintavo exit"), "Exit"), "");
  EXPECT_TRUE(Calls.empty());
}

// An argument list is taken as given, without re-splitting. "x\"" loses only its quote, and "5"
// and "" are skipped as too short.
TEST_F(ParamsTest, TheProgramsOwnArgumentsKeepTheirBoundaries) {
  // As the system hands them over: a double quote inside one argument joins it with none of the
  // next ones, and a blank inside one splits nothing.
  const std::vector<std::string> Arguments = {"/opt/my tools/lintavo", "x\"", "Exit", "Help=a\"b c", "5", ""};
  ReadCommandLine(Arguments);
  EXPECT_EQ(Calls, (std::vector<std::string>{"Exit:", "Help:a\"b c"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Illegal 'x' command line parameter."});
  ASSERT_FALSE(Log.Lines.empty());
  // The logged line quotes only the arguments that contain blanks; the empty last argument leaves
  // a trailing blank.
  EXPECT_EQ(Log.Lines[0].first, "Reading command line: \"/opt/my tools/lintavo\" x\" Exit \"Help=a\"b c\" 5 ");
  EXPECT_EQ(ParamValue(Arguments, "Exit"), "");
  // A lone quote does not join with exit=1, so its value is still found.
  EXPECT_EQ(ParamValue({"lintavo", "\"", "exit=1"}, "Exit"), "1");
  EXPECT_EQ(Calls.size(), 2u);  // finding a value calls nothing
}

// The fixture's four parameters take indices 0 to 3, so "--file" and "--number" land at 4 and 5.
TEST_F(ParamsTest, BareFileNamesAndNumbersGoToTheirParametersWhenRegistered) {
  std::vector<std::string> Files, Numbers;
  RegisterParam("--file", "", [&](const std::string& Value) { Files.push_back(Value); });
  RegisterParam("--number", "", [&](const std::string& Value) { Numbers.push_back(Value); });
  EXPECT_EQ(FileParamIndex, 4);
  EXPECT_EQ(NumberParamIndex, 5);
  // Bare names are taken relative to the program's folder.
  const std::string Dir = ExeDir;
  std::filesystem::create_directories(Dir + "sub folder");
  Put(Dir + "rec.dat", "x");
  // rec.dat exists and "sub folder" is a folder, so both go to "--file" as written. missing.txt
  // and even 42 are reported with the program's folder in front, and "/rec.dat" counts as a
  // switch.
  for (const char* Argument : {"rec.dat", "\"sub folder\"", "missing.txt", "42", "/rec.dat"}) ProcessParameter(Argument);
  EXPECT_EQ(Files, (std::vector<std::string>{"rec.dat", "sub folder"}));
  // With "--file" registered a bare argument is a file name, numbers included; a switch never is.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Command line file '" + Dir + "missing.txt' not found.",
                                                  "Command line file '" + Dir + "42' not found.",
                                                  "Illegal '/rec.dat' command line parameter."}));
  // While "--file" is registered, "--number" gets nothing.
  EXPECT_TRUE(Numbers.empty());

  ClearParams();
  RegisterParam("--number", "", [&](const std::string& Value) { Numbers.push_back(Value); });
  // Old warnings are cleared so only the number cases are compared.
  MessageHistory.clear();
  for (const char* Argument : {"42", "-42", "4x", "x4"}) ProcessParameter(Argument);
  // An argument that starts with a digit counts as a number, so "4x" is accepted. "-42" is a
  // switch and "x4" is unknown.
  EXPECT_EQ(Numbers, (std::vector<std::string>{"42", "4x"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Illegal '-42' command line parameter.", "Illegal 'x4' command line parameter."}));
}

// The table is a header line, 78 dashes, then one line per parameter in registration order as
// name, two tabs and description, ending in ".".
TEST_F(ParamsTest, HelpListsTheParametersInATable) {
  ClearParams();
  RegisterLogParam();
  RegisterParam("Help", "Displays this help dialog", {});
  RegisterParam("Mini mized", "Minimizes application", {});  // names are kept without blanks
  EXPECT_EQ(ParameterHelpText(),
            "Parameter\tDescription\n" + std::string(78, '-') +
                "\n"
                "Log\t\tLogging level: Log[Confirmation|Debug|Information|Warning|Error|Fatal Error|None]\n"
                "Help\t\tDisplays this help dialog\n"
                "Minimized\t\tMinimizes application\n.");
  // The help goes out as one mlInformation message carrying the same text.
  ShowParameterHelp();
  ASSERT_EQ(MessageHistory.size(), 1u);
  EXPECT_EQ(MessageHistory[0].MsgType, mlInformation);
  EXPECT_EQ(MessageHistory[0].Text, ParameterHelpText());
}

// Letter case is ignored, but only whole names count: "D", "Debugging", ":debug" and "Fatal Error"
// with its blank all give mlInformation, as does empty text. Text beginning "0" gives mlNone.
TEST(MessageLevelFromText, NamesInTheirCapitalisedFormOnly) {
  const std::pair<const char*, TMessageLevel> Cases[] = {
      {"", mlInformation},        {"0", mlNone},           {"0Debug", mlNone},         {"debug", mlDebug},
      {"DEBUG", mlDebug},         {"confirmation", mlConfirmation}, {"Error", mlError}, {"Fatal Error", mlInformation},
      {"fatal error", mlInformation}, {"none", mlNone},    {"D", mlInformation},       {"Debugging", mlInformation},
      {":debug", mlInformation},
  };
  for (const auto& [Text, Level] : Cases) EXPECT_EQ(MessageLevelFromText(Text), Level) << Text;
}
}  // namespace
