/*
 * Checks number entry from text through NumberFromText and its integer variants, and the token
 * reader TDParser beneath them. Each call passes a lower bound, a default and an upper bound. With
 * a TParserMessages list, problems come back as positioned lines and the leading value is still
 * returned. With null instead, refused texts raise an EConvertError whose text is the rendered
 * lines. Separators are pinned by TRegionalScope or TLocaleScope objects, so the expected readings
 * of commas, points and spaces hold only while such a scope lives.
 */
#include "numeric/DParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/RegionalScope.h"

namespace {
// Wide enough that no expected value here is clamped, yet finite, so 1e5000 still draws a range
// message against it.
constexpr long double Big = 1e300L;

// Reads a text that must parse with no message at all; a failure names the text and its messages.
// The default -12345 matches no expected value, so a silent fall back to the default shows as a
// mismatch.
long double Read(const std::string& Text, bool Locale = false) {
  TParserMessages Messages;
  const long double Value = NumberFromText(Text, Locale, &Messages, -Big, -12345, Big);
  EXPECT_EQ(Messages.Count(), 0u) << Text << ": " << Messages.ToString();
  return Value;
}

// Returns the rendered message lines of a text read without regional separators; the value is
// discarded. The wide default bounds keep range lines out unless a caller narrows them.
std::vector<std::string> MessagesOf(const std::string& Text, long double Min = -Big, long double Def = 0,
                                    long double Max = Big) {
  TParserMessages Messages;
  NumberFromText(Text, false, &Messages, Min, Def, Max);
  std::vector<std::string> Lines;
  Messages.ToStrings(Lines);
  return Lines;
}

// Worked readings: $3F8+3 is hex 1016 plus 3; in $1e3 the e is a hex digit, not an exponent;
// 1:02:03 is 1*3600 + 2*60 + 3 = 3723; and 1,000 groups with a comma although regional reading is
// off.
TEST(NumberEntry, NumbersInEveryNotation) {
  const std::pair<const char*, long double> Cases[] = {
      {"13.5", 13.5L},   {"1e-6", 1e-6L},   {"100e-9", 1e-7L},   {"1e5", 1e5L},      {"$3F8+3", 1019},
      {"0x3F8", 1016},   {"0X3f8", 1016},   {"0o17", 15},        {"#1011", 11},      {"50%", 0.5L},
      {"1:30", 90},      {"1:02:03", 3723}, {"1.2.3", 1.23L},    {"0o19", 17},       {"1.5:30", 90.03L},
      {"2E", 2},         {"$FE", 254},      {"$1e3", 0x1E3},     {"0.5", 0.5L},      {"007", 7},
      {"1,000", 1000},   {"1.5", 1.5L},     {"128 + 32 +  8 + 2", 170}, {"  42", 42}, {"2.5e+2", 250},
      {"1e0.5", std::pow(10.0L, 0.5L)},
  };
  // The absolute floor of 1e-18 outweighs the relative part for the 1e-6 and 1e-7 rows.
  for (const auto& [Text, Value] : Cases) EXPECT_NEAR(Read(Text), Value, std::fabs(Value) * 1e-15L + 1e-18L) << Text;
}

TEST(NumberEntry, RegionalSeparators) {
  // Only the thousands separator differs from the default-constructed settings.
  TRegionalSettings Spaces;
  Spaces.ThousandSeparator = " ";
  {
    TRegionalScope Pinned(Spaces);
    EXPECT_EQ(Read("10 000", true), 10000);
    EXPECT_EQ(Read("1 5", true), 15);
    TParserMessages Messages;
    // With a list the leftover is reported instead of thrown, so the leading 1 comes back; the
    // messages are not checked.
    EXPECT_EQ(NumberFromText("1  5", true, &Messages, -Big, 0, Big), 1);  // two spaces end the number
  }
  // Whichever no-break space is set, an ordinary space and both no-break spaces are expected to
  // group the same way.
  for (const char* NoBreak : {"\u00A0", "\u202F"}) {  // U+202F: French and others
    Spaces.ThousandSeparator = NoBreak;
    TRegionalScope Pinned(Spaces);
    for (const char* Text : {"10 000", "10\u00A0000", "10\u202F000"}) EXPECT_EQ(Read(Text, true), 10000) << Text;
  }
  // This scope and CommaOnly below stay active to the end of the test and unwind in reverse order.
  TRegionalScope Pinned(GermanSettings());
  EXPECT_EQ(Read("1,5", true), 1.5L);
  EXPECT_EQ(Read("1.000", true), 1000);  // the point groups here
  TRegionalSettings Comma = GermanSettings();
  Comma.ThousandSeparator = " ";
  // German settings with a space for grouping, so nothing else claims the point.
  TRegionalScope CommaOnly(Comma);
  EXPECT_EQ(Read("1,5", true), 1.5L);
  EXPECT_EQ(Read("1.5", true), 1.5L);  // a point is always a decimal point then
}

// Needs these locales installed; the ASSERT ends the whole test at the first one that fails to
// load, naming it.
TEST(NumberEntry, SeparatorsOfRealLocales) {
  struct TCase {
    const char* Locale;
    std::vector<std::pair<const char*, long double>> Texts;
  };
  const TCase Cases[] = {
      {"C", {{"1,000", 1000}, {"1.5", 1.5L}, {"1,000.5", 1000.5L}}},  // no separator given: the comma
      {"en_US.UTF-8", {{"1,000", 1000}, {"1.5", 1.5L}}},
      {"de_DE.UTF-8", {{"1.000", 1000}, {"1,5", 1.5L}, {"1.000,5", 1000.5L}}},
      {"fr_FR.UTF-8", {{"10 000", 10000}, {"10\u202F000", 10000}, {"1,5", 1.5L}, {"1.5", 1.5L}}},
      {"pt_PT.UTF-8", {{"1,5", 1.5L}, {"1.5", 1.5L}}},  // decimal comma, no thousands separator
  };
  for (const TCase& Case : Cases) {
    TLocaleScope Locale(Case.Locale);
    ASSERT_TRUE(Locale.Loaded()) << Case.Locale;
    for (const auto& [Text, Value] : Case.Texts) EXPECT_EQ(Read(Text, true), Value) << Case.Locale << " " << Text;
  }
  // In the C locale a space does not group, so 1 000 reads as 1 with leftover text, and without a
  // list that leftover throws.
  TLocaleScope C("C");
  EXPECT_THROW(NumberFromText("1 000", true, nullptr, 0, 0, 1e6L), EConvertError);  // not 1
}

// The values fix precedence. -2^2 is -4, so power binds before the sign. 1<2+3 is 4 and 1+2<4 is
// 1, which fits comparison and addition read left to right at one level: 1<2 gives 1, plus 3 gives
// 4; 1+2 gives 3, and 3<4 gives 1. Mixed brackets such as (1+2] are accepted. The leading 1+ and
// 0+ keep min and max off the start of the text, where the next test shows them read as bounds.
TEST(NumberEntry, GrammarAndItsQuirks) {
  const std::pair<const char*, long double> Cases[] = {
      {"-2^2", -4},     {"(-3)*2", -6},   {"2^3", 8},        {"3!", 6},         {"(1+2]", 3},
      {"1<2+3", 4},     {"1+2<4", 1},     {"2<=3", 1},       {"2< =3", 1},      {"3>=4", 0},
      {"5 mod 3", 2},   {"mod(5;3)", 2},  {"mod(5; 3)", 2},   {"1+min(2;3)", 3}, {"PI", 3.1415926535897932385L},
      {"pi", 3.1415926535897932385L},    {"Pi*2", 2 * 3.1415926535897932385L},  {"C", 299792458},
      {"true+true", 2}, {"-5", -5},       {"2*3+4*5", 26},   {"8/2/2", 2},      {"2**10", 1024},
      {"sqrt(2)*1e3", std::sqrt(2.0L) * 1000}, {"Elo(0.75)", 193}, {"{2}*[3]", 6}, {"\u00AC0", -1},
      {"not(0)", -1},   {"0+max(1;5;3)", 5}, {"0-2^2", -4}, {"0-sqrt(4)", -2}, {"2 max 3", 3},  {"IfElse(1;2;3)", 2},
  };
  // A zero expectation gets zero tolerance, so rows such as 3>=4 must match exactly.
  for (const auto& [Text, Value] : Cases) EXPECT_NEAR(Read(Text), Value, std::fabs(Value) * 1e-15L) << Text;
  // A non-integer factorial follows the gamma function: 0.5! equals Gamma(1.5).
  EXPECT_NEAR(Read("0.5!"), std::tgamma(1.5L), 1e-15L);
}

// The words min and max, in any case, stand for the caller's bounds 3 and 9; the default 5 never
// comes back.
TEST(NumberEntry, MinAndMaxWordsGiveTheBounds) {
  TParserMessages Messages;
  EXPECT_EQ(NumberFromText("min", false, &Messages, 3, 5, 9), 3);
  EXPECT_EQ(NumberFromText("MAX", false, nullptr, 3, 5, 9), 9);
  TParserMessages Leftover;
  // Only the word is consumed, so the bracketed part becomes one leftover message while the value
  // stays the upper bound.
  EXPECT_EQ(NumberFromText("Max(1,2)", false, &Leftover, 3, 5, 9), 9);  // brackets after it stay unread
  EXPECT_EQ(Leftover.Count(), 1u);
}

// Empty text, blanks and an identifier whose result is empty all return the default 7 without an
// exception, even with no list.
TEST(NumberEntry, EmptyAndUnstartableTextsGiveTheDefault) {
  for (const char* Text : {"", "   ", "x"}) EXPECT_EQ(NumberFromText(Text, false, nullptr, 0, 7, 10), 7) << Text;
  TParserMessages Messages;
  // .5 is among these, so a number needs a digit before its point.
  for (const char* Text : {"*5", ".5", ")"}) {
    EXPECT_EQ(NumberFromText(Text, false, &Messages, 0, 7, 10), 7) << Text;
    // Unread as a whole: refused where no list takes the message.
    EXPECT_THROW(NumberFromText(Text, false, nullptr, 0, 7, 10), EConvertError) << Text;
  }
}

TEST(NumberEntry, LeftoverTextIsRefusedWithoutAListAndReportedWithOne) {
  // What a window field passes on is the whole text or nothing: "3F8" is no port 3.
  const std::pair<const char*, const char*> Refused[] = {
      {"3F8", "[Error] (1, 2..4): Line too long, unused chars"},
      {"0b1010", "[Error] (1, 2..7): Line too long, unused chars"},
      {"max-1", "[Error] (1, 4..5): Line too long, unused chars"},
      {"1e3k", "[Error] (1, 4..5): Line too long, unused chars"},
      {"12 34", "[Error] (1, 4..6): Line too long, unused chars"},
      {"2^3^2", "[Error] (1, 4..5): Line too long, unused chars"},
      {"5&", "[Error] (1, 2..3): Line too long, unused chars"},
      {"5 \n6", "[Error] (2, 1..2): Line too long, unused chars"},
      {"abc 1", "[Error] (1, 1..4): Undeclared identifier 'abc'\r\n[Error] (1, 5..6): Line too long, unused chars"},
  };
  for (const auto& [Text, Rendered] : Refused) {
    try {
      // Without a list any leftover must throw. The abc 1 row shows several lines joined by CR LF
      // in the exception text.
      NumberFromText(Text, false, nullptr, 0, 0, 65535);
      ADD_FAILURE() << Text << " was accepted";
    } catch (const EConvertError& Error) {
      EXPECT_STREQ(Error.what(), Rendered) << Text;
    }
  }
  // The integer variant refuses the same leftover rather than returning 3 or the default.
  EXPECT_THROW(CardinalFromText("3F8", true, 0, 0x3FB, 0xFFFF, 1, nullptr), EConvertError);
  // Blanks and line ends after the expression are no leftover.
  for (const char* Text : {"5  ", "5\t", "max ", "5\r\n", "  "})
    EXPECT_NO_THROW(NumberFromText(Text, false, nullptr, 0, 0, 10)) << Text;
  // Trailing blanks leave the value intact: 5 comes back, not the default 0.
  EXPECT_EQ(NumberFromText("5  ", false, nullptr, 0, 0, 10), 5);
  // With a list the value of the leading expression comes back with the message, as before.
  TParserMessages Messages;
  // With a list the leading 2 is returned and the 3 is only reported.
  EXPECT_EQ(NumberFromText("2 3", false, &Messages, -Big, 0, Big), 2);
  EXPECT_EQ(MessagesOf("2 3"), std::vector<std::string>{"[Error] (1, 3..4): Line too long, unused chars"});
  // Through MessagesOf the trailing blanks of 5 still give one line, an empty span 4..4 just past
  // the text.
  EXPECT_EQ(MessagesOf("5  "), std::vector<std::string>{"[Error] (1, 4..4): Line too long, unused chars"});
}

// Each case lists every line in order, so an extra or a missing message fails the row.
TEST(NumberEntry, RefusedTextsGivePositionedMessages) {
  struct TCase {
    const char* Text;
    std::vector<std::string> Lines;
  };
  // sqrt 4 without brackets counts no arguments and then leaves the 4 unread. 1e5000 gives an
  // exponent error and then a range error, the value being reported as 1E4932 against the ±1E300
  // bounds.
  const TCase Cases[] = {
      {"abc", {"[Error] (1, 1..4): Undeclared identifier 'abc'"}},
      {"2*-3", {"[Error] (1, 3..4): Expression expected but '-' found"}},
      {"sqrt 4", {"[Error] (1, 6..7): Illegal number of parameters (0)", "[Error] (1, 6..7): Line too long, unused chars"}},
      {"sqrt(1;2)", {"[Error] (1, 10..10): Illegal number of parameters (2)"}},
      {"mod(5,3)", {"[Error] (1, 9..9): Illegal number of parameters (1)"}},  // 5,3 is 53 here
      {"(1+2", {"[Error] (1, 5..5): ')' expected but '' found"}},
      {"sqrt(4", {"[Error] (1, 7..7): '')', ',' or expression' expected but '' found"}},
      {"()", {"[Error] (1, 2..3): Expression expected but '' found"}},
      {"5+", {"[Error] (1, 3..3): Expression expected but '' found"}},
      {"1e5000", {"[Error] (1, 7..7): Exponent out of range.", "[Error] (1, 7..7): Value 1E4932 out of range -1E300..1E300"}},
      {"9e4932", {"[Error] (1, 7..7): Value out of range."}},
      {"1\n+ abc", {"[Error] (2, 3..6): Undeclared identifier 'abc'"}},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(MessagesOf(Case.Text), Case.Lines) << Case.Text;
}

// Without a list the exception text equals the single rendered line. The two calls below raise the
// same way for an operator error and a wrong argument count.
TEST(NumberEntry, WithoutAListARefusalRaisesTheRenderedMessages) {
  try {
    NumberFromText("abc", false, nullptr, 0, 0, 10);
    FAIL() << "no conversion error";
  } catch (const EConvertError& Error) {
    EXPECT_STREQ(Error.what(), "[Error] (1, 1..4): Undeclared identifier 'abc'");
  }
  EXPECT_THROW(NumberFromText("2*-3", false, nullptr, 0, 0, 10), EConvertError);
  EXPECT_THROW(NumberFromText("sqrt(1;2)", false, nullptr, 0, 0, 10), EConvertError);
}

// Each of the five calls adds one clamping line, so the list holds five. Infinity goes to the
// bound of its sign: 1/0 gives 10 and ln(0) gives 0. Lines[2] comes from 1/0 and spells infinity
// INF.
TEST(NumberEntry, ValuesAreClampedIntoTheRange) {
  TParserMessages Messages;
  EXPECT_EQ(NumberFromText("20", false, &Messages, 0, 5, 10), 10);
  EXPECT_EQ(NumberFromText("-1", false, &Messages, 0, 5, 10), 0);
  EXPECT_EQ(NumberFromText("1/0", false, &Messages, 0, 5, 10), 10);
  EXPECT_EQ(NumberFromText("sqrt(-1)", false, &Messages, 0, 5, 10), 10);  // not a number: the maximum
  EXPECT_EQ(NumberFromText("ln(0)", false, &Messages, 0, 5, 10), 0);
  std::vector<std::string> Lines;
  Messages.ToStrings(Lines);
  ASSERT_EQ(Lines.size(), 5u);
  EXPECT_EQ(Lines[0], "[Error] (1, 3..3): Value 20 out of range 0..10");
  EXPECT_EQ(Lines[2], "[Error] (1, 4..4): Value INF out of range 0..10");
  // The same overflow without a list throws instead of clamping.
  EXPECT_THROW(NumberFromText("1/0", false, nullptr, 0, 5, 10), EConvertError);
  Messages.Clear();
  // Empty text still leaves a message here, because the default 50 exceeds the maximum 10 and is
  // clamped.
  EXPECT_EQ(NumberFromText("", false, &Messages, 0, 50, 10), 10);  // the default is kept in range too
  EXPECT_EQ(Messages.Count(), 1u);
}

// The order here is text, regional flag, minimum, default, maximum, a multiplier and messages;
// Int64FromText puts the messages third. Exact halves go to the even integer, so 2.5 gives 2 and
// 3.5 gives 4.
TEST(NumberEntry, IntegerVariantsRoundHalfToEvenWithinTheirType) {
  EXPECT_EQ(IntegerFromText("2.5", false, -10, 0, 10, 1, nullptr), 2);
  EXPECT_EQ(IntegerFromText("3.5", false, -10, 0, 10, 1, nullptr), 4);
  EXPECT_EQ(IntegerFromText("", false, -10, -7, 10, 1, nullptr), -7);
  EXPECT_EQ(IntegerFromText("2.25", false, 0, 0, 100, 10, nullptr), 22);  // 22.5 in tens -> 22
  EXPECT_EQ(CardinalFromText("$3F8+3", true, 0, 1019, 65535, 1, nullptr), 1019u);
  EXPECT_EQ(CardinalFromText("", true, 0, 1019, 65535, 1, nullptr), 1019u);
  // $10000 is 65536, one above the maximum; without a list that is an error, not a clamp.
  EXPECT_THROW(CardinalFromText("$10000", true, 0, 1019, 65535, 1, nullptr), EConvertError);
  EXPECT_EQ(Int64FromText("$7FFFFFFFFFFFFFFF", false, nullptr, 0, 0, std::numeric_limits<int64_t>::max(), 1),
            std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ByteFromText("255", false, 0, nullptr), 255);
  // 256 is one past the byte range and is refused the same way.
  EXPECT_THROW(ByteFromText("256", false, 0, nullptr), EConvertError);
}

// Each input pushes a parser limit: deep nesting, a very long chain, bytes that are not valid
// UTF-8, and an error at every character. Only messages are required, and returning at all is part
// of the check.
TEST(NumberEntry, HostileTextsEndInMessagesNotCrashes) {
  TParserMessages Messages;
  NumberFromText(std::string(100000, '('), false, &Messages, 0, 0, 1);
  EXPECT_GE(Messages.Count(), 1u);
  Messages.Clear();
  std::string Chain = "1";
  for (int i = 0; i < 100000; ++i) Chain += "+1";
  NumberFromText(Chain, false, &Messages, -Big, 0, Big);
  // A chain of 100000 additions is stopped with a length message as the first line.
  EXPECT_EQ(Messages[0].Text, "Expression too long.");
  Messages.Clear();
  NumberFromText(std::string(20000, '\xAC'), false, &Messages, 0, 0, 1);  // invalid UTF-8
  Messages.Clear();
  // Many problems: the list stops at the cap with one fatal line.
  NumberFromText("sqrt(" + std::string(500, '*') + ")", false, &Messages, 0, 0, 1);
  // 500 stars raise more problems than the list keeps: 100 lines plus one fatal line, 101 in all.
  ASSERT_EQ(Messages.Count(), 101u);
  EXPECT_EQ(Messages[100].MsgType, mlFatalError);
  EXPECT_EQ(TParserMessages::Render(Messages[100]).substr(0, 13), "[Fatal Error]");
}

// Drives TDParser one token at a time: each ReadInput sets InputType and Id. $1F stays one integer
// token with its prefix, ** and := are single tokens, an unknown ? becomes itEmpty, and the end
// gives itEOI with an empty Id.
TEST(NumberEntry, ReaderTokens) {
  const std::u16string Text = u"ab1 + $1F ** := \u00AC ?";
  TDParser Parser(Text);
  const std::pair<TInput, std::u16string> Expected[] = {
      {itIdent, u"ab1"}, {itPlus, u"+"},       {itInteger, u"$1F"}, {itPower2, u"**"},
      {itAssign, u":="}, {itNotSign, u"\u00AC"}, {itEmpty, u"?"},    {itEOI, u""},
  };
  for (const auto& [Type, Id] : Expected) {
    Parser.ReadInput();
    EXPECT_EQ(Parser.InputType, Type);
    EXPECT_TRUE(Parser.Id == Id);
  }
  // The character table classes underscore as a letter, $ as a number prefix and & as illegal; the
  // & of 5& is left unread.
  EXPECT_EQ(StandardCharTable['_'], ctLetter);
  EXPECT_EQ(StandardCharTable['$'], ctNumberPrefix);
  EXPECT_EQ(StandardCharTable['&'], ctIllegal);
}

// With EnableMarks set, brace, (* *) and // comments are skipped between tokens. After 4 is read,
// LinesL shows the one line break crossed.
TEST(NumberEntry, CommentsWhenEnabled) {
  const std::u16string Text = u"1 { note } 2 (* more *) 3 // rest\r\n4";
  TDParser Parser(Text);
  Parser.EnableMarks = true;
  for (const char16_t* Id : {u"1", u"2", u"3", u"4"}) {
    Parser.ReadInput();
    EXPECT_TRUE(Parser.Id == Id);
  }
  EXPECT_EQ(Parser.LinesL, 1u);
}
}  // namespace
