/*
 * Checks the function catalogue behind number entry, mostly by evaluating whole texts through
 * NumberFromText and comparing the results. Lookups go through FindFunction by name and argument
 * count, direct calls through CallFunction with lists of TVector values, and RegisterFunction adds
 * entries to the same FunctionRegistry. The catalogue must already be registered when these tests
 * run.
 */
#include "numeric/Functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "numeric/DParser.h"

namespace {
constexpr long double Big = 1e300L;
constexpr long double Inf = std::numeric_limits<long double>::infinity();

// Unbounded limits let infinities come back unclamped. Any message fails the row, and the default
// -999999 reveals a silent fall back.
long double Value(const std::string& Text) {
  TParserMessages Messages;
  const long double V = NumberFromText(Text, false, &Messages, -Inf, -999999, Inf);
  EXPECT_EQ(Messages.Count(), 0u) << Text << ": " << Messages.ToString();
  return V;
}

// Worked rows: mod takes the sign of the divisor, so mod(-7;3) is 2 and mod(7;-3) is -2.
// nor(1;2;4) folds pairwise: nor(1;2) is ~3, then nor with 4 gives ~(~3|4). Variance0(1;2;3) has
// mean 2 and squared deviations 1, 0 and 1, so 2/3. shl(1;260) acts like shl(1;4). Min and Max
// follow 1* so they do not open the text, where the word alone is a bound.
TEST(FunctionLibrary, TrickyRows) {
  const std::pair<const char*, long double> Cases[] = {
      {"mod(7;3)", 1},          {"mod(-7;3)", 2},        {"mod(7;-3)", -2},         {"7 mod 0", Inf},
      {"inv(0)", Inf},          {"div(0;0)", 0},         {"div(-1;0)", -Inf},       {"and(12;10)", 8},
      {"or(12;10)", 14},        {"xor(12;10)", 6},       {"shl(1;4)", 16},          {"shr(256;4)", 16},
      {"shl(1;64)", 0},         {"shl(1;260)", 16},      {"not(0)", -1},            {"nor(12;10)", ~14LL},
      {"nor(1;2;4)", ~(~3LL | 4)}, {"xnor(12;10)", ~6LL},  {"and(7)", 7},             {"Count(4;5;6)", 3},
      {"Count()", 0},           {"1*Min(3;1;2)", 1},     {"1*Max(3;1;2)", 3},         {"Avg(1;2;3)", 2},
      {"Sum(1;2;3)", 6},        {"Variance0(1;2;3)", 2.0L / 3}, {"ex(2;4)", 1},     {"dx(1;3)", 1},
      {"AvgG(2;8)", 4},         {"AvgH(1;1)", 1},        {"Elo(0.75)", 193},        {"Elo(1)", 765},
      {"Elo(0.2)", -240},       {"Elo(0)", -765},        {"Elo(0.5)", 0},           {"ArcElo(193)", 0.75L},
      {"ArcElo(0)", 0.5L},      {"ArcElo(-1000)", 0},    {"ArcElo(100;93)", 0.75L}, {"EloPerfo(2000;2100;1;1900;0.5)", 2193},
      {"Elo(1500;0.75)", 1693}, {"EloC(10;2000;2000;1)", 5}, {"EloDif(10;2000;1000;1)", 1.5L}, {"Gravity()", 9.80665L},
      {"Gravity(6378000)", 9.80665L}, {"fact(3)", 6},    {"fact(-2)", 1},           {"fact(2000)", Inf},
      {"fact(0)", 1},           {"gamma(5)", 24},        {"round(2.5)", 2},         {"round(3.5)", 4},
      {"trunc(-2.7)", -2},      {"floor(-2.5)", -3},     {"ceil(2.1)", 3},          {"frac(2.75)", 0.75L},
      {"abs(-3)", 3},           {"inc(1)", 2},           {"dec(1)", 0},             {"neg(4)", -4},
      {"sqr(3)", 9},            {"log(2;8)", 3},         {"ln(E)", 1},              {"exp(0)", 1},
      {"power(2;10)", 1024},    {"IfElse(0;2;3)", 3},    {"Equal(2;2)", 1},         {"Greater(1;2)", 0},
      {"Sin(0)", 0},            {"Cos(0)", 1},           {"ArcTanh(0)", 0},         {"false", 0},
      {"Random(1)", 0},         {"C", 299792458},
  };
  for (const auto& [Text, Expected] : Cases) {
    const long double Got = Value(Text);
    // Infinite expectations are compared exactly, since a tolerance scaled from infinity would
    // accept any value.
    if (std::isinf(Expected))
      EXPECT_EQ(Got, Expected) << Text;
    else
      EXPECT_NEAR(Got, Expected, std::fabs(Expected) * 1e-15L + 1e-15L) << Text;
  }
}

// These yield no value: a single sample for a spread, missing or invalid arguments, or a lone x.
// With no list, the default 42 comes back without an exception.
TEST(FunctionLibrary, EmptyResultsGiveTheDefault) {
  for (const char* Text : {"Variance0(5)", "dx(5)", "Elo()", "x", "Gravity(-1)", "Avg()", "EloPerfo(1;2)", "EloPerfo(2000;0;1)"})
    EXPECT_EQ(NumberFromText(Text, false, nullptr, -Big, 42, Big), 42) << Text;
}

// Random alone gives a fraction in [0, 1) and Random(n) a whole number from 0 to n-1. Two hundred
// draws make a stray value likely to show.
TEST(FunctionLibrary, RandomStaysInItsRange) {
  for (int i = 0; i < 200; ++i) {
    const long double Fraction = Value("Random");
    EXPECT_GE(Fraction, 0);
    EXPECT_LT(Fraction, 1);
    const long double Whole = Value("Random(6)");
    EXPECT_EQ(Whole, std::floor(Whole));
    EXPECT_GE(Whole, 0);
    EXPECT_LT(Whole, 6);
  }
}

// Each upper-cased name is hashed with THashTable::KeyOf and reduced modulo SlotCount. A set as
// large as the list means no two names share a slot, and an equal registry count means the list is
// the whole catalogue. Looking up the upper-cased spelling must return the same entry.
TEST(FunctionLibrary, CatalogueNamesTakeSlotsOfTheirOwnAndIgnoreCase) {
  const char* Names[] = {"x", "IfElse", "Equal", "Greater", "Less", "GreaterOrEqual", "LessOrEqual", "E", "C",
                         "neg", "inv", "plus", "minus", "mul", "div", "mod", "power", "log", "ln", "sqr", "sqrt",
                         "trunc", "floor", "round", "ceil", "frac", "abs", "not", "inc", "dec", "exp", "fact",
                         "gamma", "false", "true", "shl", "shr", "and", "or", "nor", "xor", "xnor", "PI", "Sin",
                         "Cos", "Tan", "ArcSin", "ArcCos", "Sinh", "Cosh", "Tanh", "ArcSinh", "ArcCosh", "ArcTanh",
                         "Count", "Sum", "Avg", "AvgG", "AvgH", "Min", "Max", "dx", "Variance0", "ex",
                         "VarianceCoef", "Skew", "Random", "Gravity", "Elo", "ArcElo", "EloC", "EloDif", "EloPerfo"};
  std::set<uint32_t> Slots;
  for (const char* Name : Names) {
    std::string Upper = Name;
    for (char& c : Upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Slots.insert(THashTable::KeyOf(Upper) % THashTable::SlotCount);
    ASSERT_NE(FindFunction(Name, -1), nullptr) << Name;
    EXPECT_EQ(FindFunction(Upper, -1), FindFunction(Name, -1)) << Name;
  }
  EXPECT_EQ(Slots.size(), std::size(Names));
  EXPECT_EQ(FunctionRegistry.Count(), std::size(Names));
}

// The catalogue test looks names up with -1; here a real count must fit an entry: one for sqrt,
// seven for Sum, two for mod.
TEST(FunctionLibrary, ArgumentCountsDecideWhatIsFound) {
  EXPECT_NE(FindFunction("sqrt", 1), nullptr);
  EXPECT_EQ(FindFunction("sqrt", 2), nullptr);
  EXPECT_NE(FindFunction("Sum", 7), nullptr);
  EXPECT_NE(FindFunction("mod", 2), nullptr);
  EXPECT_EQ(FindFunction("nosuch", -1), nullptr);
  const TVector Four{4};
  // A count that fits no entry returns an empty result instead of throwing.
  EXPECT_TRUE(CallFunction("sqrt", std::vector<TVector>{Four, Four}).empty());
  EXPECT_EQ(CallFunction("sqrt", std::vector<TVector>{Four}), TVector{2});
  // List arithmetic: "plus" pads, "mul" scales by the sum.
  EXPECT_EQ(CallFunction("plus", std::vector<TVector>{{1, 2, 3}, {10}}), (TVector{11, 2, 3}));
  // plus adds 10 to the first element and keeps 2 and 3, as if the short list were padded with
  // zeros. mul multiplies {1,2} by 2+3 = 5.
  EXPECT_EQ(CallFunction("mul", std::vector<TVector>{{1, 2}, {2, 3}}), (TVector{5, 10}));
}

// Quad is registered for four arguments, and the test still expects EInvalidArgumentCount when it
// is called with four.
TEST(FunctionLibrary, ACountOutsideTheKnownOnesIsAGeneralError) {
  RegisterFunction("Test", "Quad", [](std::span<const TVector>, TVector& R) { R = {1}; }, "", 4);
  const std::vector<TVector> Args(4, TVector{1});
  EXPECT_THROW(CallFunction("Quad", Args), EInvalidArgumentCount);
}
}  // namespace
