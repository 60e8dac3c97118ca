/*
 * Reads numbers and expressions from UTF-16 text. ReadInput classifies one token at a time through
 * a character table, passing blanks, line ends and enabled comment marks. ReadNumber and
 * ReadDigits convert numerals with base prefixes, exponents, separators and a trailing percent.
 * NodeE, Term, Factor and Primary then build a TNode tree by recursive descent into the global
 * ParserTree, which ReadFA evaluates and clamps. Errors go to a TParserMessages list that stops
 * growing at 100 entries. Each free function uses one short-lived parser: the number readers throw
 * EConvertError unless given a list, and the rewriters reuse the tokenizer to change separators.
 */
#include "numeric/DParser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/OutputFormat.h"
#include "numeric/Utf.h"

namespace {
// Codes not named here stay ctIllegal. Letters of both cases and '_' start or continue
// identifiers, and '#' and '$' start numerals.
constexpr TCharTable MakeStandardCharTable() {
  TCharTable Table{};
  for (auto& Class : Table) Class = ctIllegal;
  for (int c = 'A'; c <= 'Z'; ++c) Table[c] = Table[c - 'A' + 'a'] = ctLetter;
  Table['_'] = ctLetter;
  Table['\t'] = Table[' '] = ctBlank;
  Table['\n'] = Table['\r'] = ctReturn;
  for (int c = '0'; c <= '9'; ++c) Table[c] = ctNumber;
  Table['#'] = Table['$'] = ctNumberPrefix;
  Table['%'] = ctPercent;
  Table['('] = ctOpen;
  Table[')'] = ctClose;
  Table['*'] = ctMul;
  Table['+'] = ctPlus;
  Table[','] = ctComma;
  Table['-'] = ctMinus;
  Table['.'] = ctPoint;
  Table['/'] = ctDiv;
  Table[';'] = ctSemicolon;
  Table['^'] = ctExp;
  return Table;
}

constexpr char16_t NotSign = 172;
constexpr char16_t NoBreakSpace = 160;
constexpr char16_t NarrowNoBreakSpace = 0x202F;
constexpr char16_t NoSeparator = 0xFFFF;  // a code that no text holds
// Products of mantissa and power of ten must stay below ValueLimit, and exponents are clamped to
// ±MaxExponent.
constexpr long double ValueLimit = 1.1e4932L;
constexpr int MaxExponent = 4932;
// Function names stored in the tree are cut to this many characters.
constexpr size_t MaxNameLength = 15;

// Locales that group with a space mostly give one that does not break (U+00A0, or U+202F in
// French and others); users type a plain one, or paste any of them.
constexpr bool IsSpaceKind(char16_t c) { return c == u' ' || c == NoBreakSpace || c == NarrowNoBreakSpace; }

// NaN gives 0, and values past the int32 range saturate: 3e9 gives 2147483647.
int32_t RoundToInt32(long double X) {
  if (std::isnan(X)) return 0;
  const long double R = RoundHalfEven(X);
  if (R <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (R >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(R);
}

// Only ASCII letters change, so the bytes of other UTF-8 characters stay intact.
std::string Upper(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
  // The search resumes after the inserted text, so a To that contains From is not replaced again:
  // "%1" becomes "a%1" once.
  for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
    Text.replace(At, From.size(), To);
}

char16_t FirstUnit(const std::string& Utf8, char16_t Otherwise) {
  const std::u16string Units = Utf8ToUtf16(Utf8);
  // A separator of several code units is reduced to its first unit, and an empty one gives
  // Otherwise.
  return Units.empty() ? Otherwise : Units[0];
}
}  // namespace

const TCharTable StandardCharTable = MakeStandardCharTable();
// Each parser's constructor and each ReadFA empty this, so it holds at most the latest tree.
std::unique_ptr<TNode> ParserTree;

TDParser::TDParser(std::u16string_view Text) : BufR(Text) { ParserTree.reset(); }

TDParser::~TDParser() {
  // The end-of-parse checks run here, so a caller that passes its own message list receives them
  // only when the parser is destroyed.
  if (BufRI > BufR.size()) AddMes(pmStatementExpectedAtEnd);
  if (InputType != itEOI || BufRI < BufR.size()) AddMes(pmUnusedChars);
}

bool TDParser::OnlyBlanksLeft() const {
  // A token that ran into the end of the text without finding anything is empty.
  return BufRI >= BufR.size() && (InputType == itEOI || (InputType == itEmpty && Id.empty()));
}

std::string TDParser::IdText() const { return Utf16ToUtf8(Id); }

void TDParser::AddMes(int Index, const std::string& P1, const std::string& P2, int ParamCount) {
  // Once the cap is reached, nothing more is kept: the list cannot grow without bound.
  if (!Messages || FTerminated || Index < 0 || Index >= ParserMessageCount) return;
  std::string Text = ParserMessageTexts[Index];
  // A ParamCount below zero leaves the text unfilled, and 0 fills only %1.
  if (ParamCount >= 0) {
    // Fill %2 first so that a %2 inside the first parameter stays as typed.
    if (ParamCount >= 1) ReplaceAll(Text, "%2", P2);
    ReplaceAll(Text, "%1", P1);
  }
  // The message spans the current token, from its start (Id's length left of the read position) to
  // the read position: after "abc" in "1+abc", columns 2 to 5.
  const int64_t Column = static_cast<int64_t>(BufRI) - static_cast<int64_t>(LineStart);
  const int64_t Start = Column - static_cast<int64_t>(Id.size());
  const auto X1 = static_cast<uint32_t>(std::max<int64_t>(Column, 0));
  const auto X0 = static_cast<uint32_t>(std::max<int64_t>(Start, 0));
  Messages->Add(0, LinesL, X0, X1, Text, mlError);
  // At 100 messages the list ends with a fatal one, and FTerminated blocks every later AddMes.
  if (Messages->Count() >= 100) {
    FTerminated = true;
    Messages->Add(0, LinesL, static_cast<uint32_t>(Start), static_cast<uint32_t>(Column),
                  ParserMessageTexts[pmTooManyErrors], mlFatalError);
  }
}

// ---- tokens

bool TDParser::StartsWith(const std::u16string& Mark) const {
  // The min keeps substr from throwing once the read position has passed the end. An empty mark
  // never matches, which disables its rule.
  return !Mark.empty() && BufR.substr(std::min(BufRI, BufR.size())).starts_with(Mark);
}

// Comment marks, when enabled; true when a mark was passed.
bool TDParser::SkipMark() {
  // Each rule gives a mark, the comment state in which it counts and the state it leads to. A
  // block opened with S0 closes only with F0, one opened with S1 only with F1, and LineMark lasts
  // to the end of the line. The first matching rule wins.
  const struct {
    const std::u16string& Mark;
    bool Applies;
    TCommentMark Next;
  } Rules[] = {
      {GlobalMarkS0, Marks == maNone, maGlobalP},
      {GlobalMarkS1, Marks == maNone, maGlobalA},
      {GlobalMarkF0, Marks == maGlobalP, maNone},
      {GlobalMarkF1, Marks == maGlobalA, maNone},
      {LineMark, Marks == maNone, maLocal},
  };
  for (const auto& Rule : Rules)
    if (Rule.Applies && StartsWith(Rule.Mark)) {
      BufRI += Rule.Mark.size();
      Marks = Rule.Next;
      return true;
    }
  return false;
}

void TDParser::ReadInput() {
  // Every call clears the previous token. A text that ends in blanks or comments leaves itEmpty
  // with an empty Id, not itEOI.
  Id.clear();
  InReal = 0;
  InInteger = 0;
  InputType = itEmpty;
  if (BufRI >= BufR.size()) {
    InputType = itEOI;
    return;
  }
  while (BufRI < BufR.size()) {
    const char16_t c = BufR[BufRI];
    const TCharType Class = ClassOf(c);
    if (Class == ctBlank && Marks == maNone) {
      ++BufRI;
      continue;
    }
    if (Class == ctReturn) {
      ++LinesL;
      // "\r\n" counts as one line end, and LineStart feeds the message columns.
      BufRI += c == u'\r' && At(BufRI + 1) == u'\n' ? 2 : 1;
      LineStart = BufRI;
      if (Marks == maLocal) Marks = maNone;
      continue;
    }
    // Marks are looked for before commented text is skipped, so the closing mark of a block is
    // found.
    if (EnableMarks && SkipMark()) continue;
    if (Marks != maNone) {
      ++BufRI;
      continue;
    }
    const size_t Start = BufRI;
    if (Class == ctNumber || Class == ctNumberPrefix) {
      InputType = itInteger;
      ReadNumber();
      // Id holds the whole numeral, prefix and separators included, and RewriteNumbers finds its
      // start from Id's length.
      Id = std::u16string(BufR.substr(Start, BufRI - Start));
      return;
    }
    if (Class == ctLetter || Class == ctLastLetter) {
      while (BufRI < BufR.size()) {
        const TCharType Next = ClassOf(BufR[BufRI]);
        // A ctLastLetter character is taken and ends the name, so it either closes an identifier
        // or stands alone.
        if (Next == ctLastLetter) {
          ++BufRI;
          break;
        }
        if (Next != ctLetter && Next != ctNumber) break;
        ++BufRI;
      }
      InputType = itIdent;
      Id = std::u16string(BufR.substr(Start, BufRI - Start));
      return;
    }
    ReadPunctuation();
    return;
  }
}

void TDParser::ReadPunctuation() {
  // Only "**" and ":=" take two characters. An unknown character becomes a one-character itEmpty
  // token.
  const char16_t c = BufR[BufRI];
  const char16_t Next = At(BufRI + 1);
  size_t Length = 1;
  switch (c) {
    case u'!': InputType = itExclamation; break;
    case u'"': InputType = itQuote; break;
    case u'%': InputType = itPercent; break;
    case u'(': InputType = itLeftParenthesis; break;
    case u')': InputType = itRightParenthesis; break;
    case u'*':
      InputType = Next == u'*' ? itPower2 : itMul;
      Length = Next == u'*' ? 2 : 1;
      break;
    case u'+': InputType = itPlus; break;
    case u',': InputType = itComma; break;
    case u'-': InputType = itMinus; break;
    case u'.': InputType = itPeriod; break;
    case u'/': InputType = itDiv; break;
    case u':':
      InputType = Next == u'=' ? itAssign : itColon;
      Length = Next == u'=' ? 2 : 1;
      break;
    case u';': InputType = itSemicolon; break;
    case u'<': InputType = itLess; break;
    case u'=': InputType = itEqual; break;
    case u'>': InputType = itGreater; break;
    case u'[': InputType = itLeftSquareBracket; break;
    case u']': InputType = itRightSquareBracket; break;
    case u'^': InputType = itPower; break;
    case u'{': InputType = itLeftCurlyBracket; break;
    case u'}': InputType = itRightCurlyBracket; break;
    case NotSign: InputType = itNotSign; break;
    default: InputType = itEmpty; break;  // passed without a message
  }
  Id = std::u16string(BufR.substr(BufRI, Length));
  BufRI += Length;
}

void TDParser::ReadNumber() {
  int Base = 10;
  const char16_t c = BufR[BufRI];
  const char16_t Next = At(BufRI + 1);
  // '#' reads binary, '$' and "0x" hexadecimal, and "0o" octal. A lone leading 0 is passed and the
  // rest is read in decimal.
  if (c == u'#') {
    Base = 2;
    ++BufRI;
  } else if (c == u'$') {
    Base = 16;
    ++BufRI;
  } else if (c == u'0' && (Next == u'x' || Next == u'X')) {
    Base = 16;
    BufRI += 2;
  } else if (c == u'0' && (Next == u'o' || Next == u'O')) {
    Base = 8;
    BufRI += 2;
  } else if (c == u'0') {
    ++BufRI;
  }
  long double Value = ReadDigits(Base, false);
  // There is no exponent in hexadecimal, where E is a digit: "2e3" gives 2 × 10^3 = 2000, while
  // "$2E3" gives 739.
  if (Base != 16 && (At(BufRI) == u'E' || At(BufRI) == u'e')) {
    ++BufRI;
    long double Exponent = ReadDigits(10, true);
    // NaN or an exponent beyond ±4932 is clamped to that bound and reported.
    if (std::fabs(Exponent) > MaxExponent || std::isnan(Exponent)) {
      Exponent = std::signbit(Exponent) ? -MaxExponent : MaxExponent;
      AddMes(pmText11, "Exponent out of range.", {}, 0);
    }
    const long double Factor = std::pow(10.0L, Exponent);
    const long double Mantissa = Value;
    // The product is formed only when it stays below ValueLimit. A power of at most 1 can only
    // shrink it, and for a mantissa above 1 the limit is divided instead of forming the product.
    // Otherwise the unscaled mantissa is kept and a message added.
    if (Mantissa == 0)
      Value = 0;
    else if (Factor <= 1 || (Mantissa <= 1 && std::fabs(Mantissa * Factor) < ValueLimit) ||
             (Mantissa > 1 && Factor < ValueLimit / std::fabs(Mantissa)))
      Value = Mantissa * Factor;
    else
      AddMes(pmText11, "Value out of range.", {}, 0);
  }
  InReal = Value;
  InInteger = RoundToInt32(Value);
}

long double TDParser::ReadDigits(int Base, bool Signed) {
  // Group collects the current part, each digit after the point adding Digit / Scale, and Whole
  // holds what colons folded in. "1:30" with FoldColons gives (0 + 1) × 60 + 30 = 90, and "12.5"
  // gives 12 + 5 / 10.
  bool PointSeen = false, Negative = false;
  long double Whole = 0, Group = 0, Scale = 1;
  if (Signed && At(BufRI) == u'+') {
    ++BufRI;
  } else if (Signed && At(BufRI) == u'-') {
    ++BufRI;
    Negative = true;
  }
  while (BufRI < BufR.size()) {
    char16_t c = BufR[BufRI];
    if (!PointSeen && c == DecimalSep) {
      PointSeen = true;
      ++BufRI;
      continue;
    }
    // With FloatNumber set, '.' is a decimal point too unless it groups digits, so "1.5" still
    // reads under a regional comma.
    if (ThousandSep != u'.' && c == u'.' && FloatNumber) {
      PointSeen = true;
      ++BufRI;
      continue;
    }
    // Group separators are passed, every space kind standing for the others. One followed by a
    // plain space ends the numeral, so "1, 2" stays two numbers.
    if (c == ThousandSep || (IsSpaceKind(ThousandSep) && IsSpaceKind(c))) {
      if (At(BufRI + 1) == u' ') break;
      ++BufRI;
      continue;
    }
    // Upper-casing lets a to f serve as hexadecimal digits. Digits 0 to 9 are taken in every base.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    int Digit;
    if (c >= u'0' && c <= u'9') {
      Digit = c - u'0';
    } else if (c == u':' && FoldColons) {
      Whole = (Whole + Group) * 60;
      Group = 0;
      ++BufRI;
      continue;
    } else if (Base == 16 && c >= u'A' && c <= u'F') {
      Digit = c - u'A' + 10;
    } else {
      break;
    }
    if (!PointSeen) {
      Group = Group * Base + Digit;
    } else {
      Scale *= Base;
      Group += Digit / Scale;
    }
    ++BufRI;
  }
  long double Result = Whole + Group;
  // A trailing percent sign divides by 100: "50%" gives 0.5.
  if (At(BufRI) == u'%') {
    ++BufRI;
    Result /= 100;
  }
  return Negative ? -Result : Result;
}

// ---- expressions

bool TDParser::CanStartTerm() const {
  switch (InputType) {
    case itIdent:
    case itInteger:
    case itLeftParenthesis:
    case itLeftSquareBracket:
    case itLeftCurlyBracket:
    case itNotSign: return true;
    default: return false;
  }
}

bool TDParser::IsOpenBracket() const {
  return InputType == itLeftParenthesis || InputType == itLeftSquareBracket || InputType == itLeftCurlyBracket;
}

bool TDParser::IsCloseBracket() const {
  return InputType == itRightParenthesis || InputType == itRightSquareBracket || InputType == itRightCurlyBracket;
}

// Past the nesting or node limit, the first call reports it and jumps to the end of the text, so
// every parsing loop and later ReadInput stops. Later calls return false silently.
bool TDParser::WithinLimits() {
  if (FNesting <= MaxNesting && FNodes <= MaxNodes) return true;
  if (BufRI < BufR.size() || InputType != itEOI) {
    AddMes(pmText11, FNesting > MaxNesting ? "Expression nested too deeply." : "Expression too long.", {}, 0);
    BufRI = BufR.size();
    Id.clear();
    InputType = itEOI;
  }
  return false;
}

// Count says how many of A and B become arguments, null ones included. Every node counts towards
// MaxNodes.
std::unique_ptr<TNode> TDParser::Call(std::string Name, std::unique_ptr<TNode> A, std::unique_ptr<TNode> B, int Count) {
  auto Node = std::make_unique<TNode>();
  Node->Operation = std::move(Name);
  if (Count >= 1) Node->Args.push_back(std::move(A));
  if (Count >= 2) Node->Args.push_back(std::move(B));
  ++FNodes;
  return Node;
}

// Lowest precedence, read left to right: +, -, <, >, = and the pairs <= and >=. A Left already
// read can be passed in. "1+2*3" gives Plus(1, Mul(2, 3)).
std::unique_ptr<TNode> TDParser::NodeE(std::unique_ptr<TNode> Left) {
  if (!Left && CanStartTerm()) Left = Term();
  while (WithinLimits()) {
    std::string Operation;
    switch (InputType) {
      case itPlus: Operation = "Plus"; break;
      case itMinus: Operation = "Minus"; break;
      case itLess: Operation = "Less"; break;
      case itGreater: Operation = "Greater"; break;
      case itEqual: Operation = "Equal"; break;
      default: return Left;
    }
    ReadInput();
    if ((Operation == "Less" || Operation == "Greater") && InputType == itEqual) {
      Operation += "OrEqual";
      ReadInput();
    }
    auto Right = Term();
    Left = Call(Operation, std::move(Left), std::move(Right));
  }
  return Left;
}

std::unique_ptr<TNode> TDParser::Term() {
  auto Left = Factor();
  while (WithinLimits()) {
    std::string Operation;
    // An identifier that FindFunction accepts with two arguments acts as an infix operator at the
    // level of * and /.
    if (InputType == itMul)
      Operation = "Mul";
    else if (InputType == itDiv)
      Operation = "Div";
    else if (InputType == itIdent && FindFunction(IdText(), 2))
      Operation = IdText().substr(0, MaxNameLength);
    else
      break;
    ReadInput();
    auto Right = Factor();
    Left = Call(Operation, std::move(Left), std::move(Right));
  }
  return Left;
}

std::unique_ptr<TNode> TDParser::Factor() {
  auto Left = Primary();
  // One power per factor: the right side is a Primary, and a second ^ is not taken by Term or
  // NodeE.
  if (InputType != itPower && InputType != itPower2) return Left;
  ReadInput();
  auto Right = Primary();
  return Call("Power", std::move(Left), std::move(Right));
}

void TDParser::ArgumentList(TNode& Node, bool& EndedAtEnd) {
  ReadInput();  // the opening bracket
  while (WithinLimits()) {
    // Commas, semicolons and unknown characters between arguments are passed, so "f(1 2)" also has
    // two arguments. Any closing bracket ends the list.
    if (InputType == itComma || InputType == itSemicolon || InputType == itEmpty) {
      ReadInput();
    } else if (IsCloseBracket()) {
      ReadInput();
      return;
    } else if (InputType == itEOI) {
      AddMes(pmExpectedFound, "')', ',' or expression", IdText(), 1);
      EndedAtEnd = true;
      return;
    } else {
      auto Argument = NodeE(nullptr);
      // An argument that could not be read is reported and its token skipped so the loop moves on,
      // but the null argument is still stored.
      if (!Argument) {
        AddMes(pmExpressionExpected, IdText(), {}, 0);
        ReadInput();
      }
      Node.Args.push_back(std::move(Argument));
    }
  }
  EndedAtEnd = true;
}

std::unique_ptr<TNode> TDParser::Primary() {
  std::unique_ptr<TNode> Node;
  // FNesting counts the open Primary calls, so WithinLimits stops the descent beyond MaxNesting.
  ++FNesting;
  if (!WithinLimits()) {
    --FNesting;
    return Node;
  }
  if (InputType == itInteger) {
    Node = Call("Number", nullptr, nullptr, 0);
    Node->Num = InReal;
    ReadInput();
  } else if (InputType == itIdent) {
    const std::string Name = IdText();
    // A known name becomes a node. FindFunction is asked again with the argument count read, which
    // is zero when no brackets follow.
    if (FindFunction(Name, -1)) {
      Node = Call(Name.substr(0, MaxNameLength), nullptr, nullptr, 0);
      ReadInput();
      bool EndedAtEnd = false;
      if (IsOpenBracket()) ArgumentList(*Node, EndedAtEnd);
      const auto Count = static_cast<int32_t>(Node->Args.size());
      if (!EndedAtEnd && !FindFunction(Node->Operation, Count))
        AddMes(pmIllegalParameterCount, FormatDisplayInteger(Count), {}, 0);
    } else {
      // An unknown name is reported and passed, leaving a null node.
      AddMes(pmUndeclaredIdentifier, Name, {}, 0);
      ReadInput();
    }
  } else if (IsOpenBracket()) {
    // Any bracket kind closes any other, so "(1]" is accepted.
    ReadInput();
    Node = NodeE(nullptr);
    if (!Node) AddMes(pmExpressionExpected, {}, {}, 0);
    if (IsCloseBracket())
      ReadInput();
    else
      AddMes(pmExpectedFound, ")", IdText(), 1);
  } else if (InputType == itNotSign) {
    ReadInput();
    Node = Call("not", Primary(), nullptr, 1);
  } else {
    AddMes(pmExpressionExpected, IdText(), {}, 0);
  }
  --FNesting;
  // '!' after any primary wraps it in fact, even after a null node.
  if (InputType == itExclamation) {
    ReadInput();
    Node = Call("fact", std::move(Node), nullptr, 1);
  }
  return Node;
}

long double TDParser::ReadFA(long double MinVal, long double DefVal, long double MaxVal) {
  ParserTree.reset();
  ReadInput();
  const std::string First = Upper(IdText());
  // "min" or "max" in any case picks that bound directly, with no evaluation or range check.
  if (First == "MIN" || First == "MAX") {
    ReadInput();
    return First == "MIN" ? MinVal : MaxVal;
  }
  ParserTree = NodeE(nullptr);
  long double Result = DefVal;
  // Without a tree, or with an empty result, the default is range-checked instead.
  if (ParserTree) {
    const TVector Value = EvaluateNode(ParserTree.get());
    if (!Value.empty()) Result = Value[0];
  }
  return InRange(Result, MinVal, MaxVal);
}

long double TDParser::InRange(long double Value, long double MinVal, long double MaxVal) {
  // NaN fails both tests and gives MaxVal with a message. A value below MinVal gives MinVal.
  const bool Below = MinVal > Value;
  if (Below || !(MaxVal >= Value)) {
    AddMes(pmText15,
           "Value " + FormatFloatGeneral(Value) + " out of range " + FormatFloatGeneral(MinVal) + ".." +
               FormatFloatGeneral(MaxVal),
           {}, 0);
    return Below ? MinVal : MaxVal;
  }
  return Value;
}

uint32_t TDParser::ReadMs(uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal) {
  // Values separated by ":", the last one in seconds, then minutes, hours and days. Each part is
  // a number of its own: folded by sixties, "1:00:00:00" would be 60 hours rather than a day.
  FoldColons = false;
  constexpr size_t MaxValues = 32;
  long double Values[MaxValues];
  size_t Count = 0;
  ReadInput();
  // Stops at the first number not followed by a colon. A token that is not a number is reported.
  while (InputType != itEOI) {
    if (InputType != itInteger) {
      AddMes(pmExpressionExpected, {}, {}, 0);
      break;
    }
    if (Count < MaxValues) Values[Count++] = InReal;
    ReadInput();
    if (InputType != itColon) break;
    ReadInput();
  }
  // No number at all gives DefVal without a range check.
  if (Count == 0) return DefVal;
  constexpr long double Weights[] = {1000, 60000, 3600000, 86400000};
  long double Total = 0;
  // Values are weighted from the right, at most four: "1:30" gives 30 × 1000 + 1 × 60000 = 90000
  // ms, and "1.5" gives 1500.
  for (size_t i = 0; i < 4 && i < Count; ++i) Total += Values[Count - 1 - i] * Weights[i];
  const auto Result = static_cast<uint32_t>(InRange(RoundHalfEven(Total), MinVal, MaxVal));
  if (InputType != itEOI) AddMes(pmUnusedChars);
  return Result;
}

// ---- reading routines

void TDParser::UseSeparators(bool LocaleSeparators) {
  // Regional separators use the first code unit of the settings, and with no regional group
  // separator NoSeparator makes grouping impossible. Otherwise '.' is the point and ',' groups.
  DecimalSep = LocaleSeparators ? FirstUnit(RegionalSettings.DecimalSeparator, u'.') : u'.';
  ThousandSep = LocaleSeparators ? FirstUnit(RegionalSettings.ThousandSeparator, NoSeparator) : u',';
}

long double NumberFromText(std::u16string_view Text, bool LocaleSeparators, TParserMessages* Messages,
                           long double MinVal, long double DefVal, long double MaxVal) {
  TParserMessages Collected;
  TDParser Parser(Text);
  // Without a caller's list, messages go to a local one and turn into an EConvertError.
  Parser.Messages = Messages ? Messages : &Collected;
  Parser.UseSeparators(LocaleSeparators);
  const long double Value = Parser.ReadFA(MinVal, DefVal, MaxVal);
  if (Messages) return Value;  // text left unread is reported when the reader goes
  // A field is read whole or refused: "3F8" must not write to port 3. Trailing blanks are fine.
  if (!Parser.OnlyBlanksLeft()) Parser.AddMes(pmUnusedChars);
  // The trailing text was judged here, so the destructor's end checks must not add to the list
  // again.
  Parser.Messages = nullptr;
  if (Collected.Count() > 0) throw EConvertError(Collected.ToString());
  return Value;
}

long double NumberFromText(std::string_view Utf8Text, bool LocaleSeparators, TParserMessages* Messages,
                           long double MinVal, long double DefVal, long double MaxVal) {
  const std::u16string Text = Utf8ToUtf16(Utf8Text);
  return NumberFromText(std::u16string_view(Text), LocaleSeparators, Messages, MinVal, DefVal, MaxVal);
}

namespace {
// The integer variants: bounds scaled by the denominator, the result scaled back and rounded.
template <typename T>
T ScaledFromText(std::string_view Text, bool LocaleSeparators, TParserMessages* Messages, T MinVal, T DefVal, T MaxVal,
                 T Denominator) {
  // Example with Denominator 1000: bounds 0..5000 become 0..5, and "1.5" reads 1.5 and returns
  // 1500. A Denominator of 0 counts as 1.
  const long double Den = Denominator == 0 ? 1.0L : static_cast<long double>(Denominator);
  const long double Value = NumberFromText(Text, LocaleSeparators, Messages, MinVal / Den, DefVal / Den, MaxVal / Den);
  const long double Result = RoundHalfEven(Value * Den);
  // NaN fails this comparison and gives the type's minimum, and values beyond either end saturate.
  if (!(Result >= static_cast<long double>(std::numeric_limits<T>::min()))) return std::numeric_limits<T>::min();
  if (Result >= static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(Result);
}
}  // namespace

int32_t IntegerFromText(std::string_view Text, bool LocaleSeparators, int32_t MinVal, int32_t DefVal, int32_t MaxVal,
                        int32_t Denominator, TParserMessages* Messages) {
  return ScaledFromText<int32_t>(Text, LocaleSeparators, Messages, MinVal, DefVal, MaxVal, Denominator);
}

uint32_t CardinalFromText(std::string_view Text, bool LocaleSeparators, uint32_t MinVal, uint32_t DefVal,
                          uint32_t MaxVal, uint32_t Denominator, TParserMessages* Messages) {
  return ScaledFromText<uint32_t>(Text, LocaleSeparators, Messages, MinVal, DefVal, MaxVal, Denominator);
}

int64_t Int64FromText(std::string_view Text, bool LocaleSeparators, TParserMessages* Messages, int64_t MinVal,
                      int64_t DefVal, int64_t MaxVal, int64_t Denominator) {
  return ScaledFromText<int64_t>(Text, LocaleSeparators, Messages, MinVal, DefVal, MaxVal, Denominator);
}

uint8_t ByteFromText(std::string_view Text, bool LocaleSeparators, uint8_t DefVal, TParserMessages* Messages) {
  return static_cast<uint8_t>(CardinalFromText(Text, LocaleSeparators, 0, DefVal, 255, 1, Messages));
}

namespace {
// Reads Text with the regional separators or with "." and ",", and writes every number token
// again with Point as its decimal separator and without group separators; what lies between
// the numbers is copied.
std::string RewriteNumbers(std::string_view Utf8Text, bool LocaleSeparators, const std::u16string& Point) {
  const std::u16string Text = Utf8ToUtf16(Utf8Text);
  std::u16string Result;
  size_t Copied = 0;
  {
    TDParser Parser(Text);
    Parser.UseSeparators(LocaleSeparators);
    // Every token is read, but only numerals are rewritten. The text between them is copied from
    // Copied up to the numeral's start.
    for (Parser.ReadInput(); Parser.InputType != itEOI && Parser.BufRI <= Text.size(); Parser.ReadInput()) {
      if (Parser.InputType != itInteger) continue;
      const size_t Start = Parser.BufRI - Parser.Id.size();
      Result.append(Text, Copied, Start - Copied);
      for (const char16_t c : Parser.Id) {
        // The reader's own rules: "." is a decimal point too unless it groups.
        if (c == Parser.DecimalSep || (c == u'.' && Parser.ThousandSep != u'.'))
          Result += Point;
        else if (c != Parser.ThousandSep && !(IsSpaceKind(Parser.ThousandSep) && IsSpaceKind(c)))
          Result += c;
      }
      Copied = Parser.BufRI;
    }
  }
  // Copies what follows the last numeral.
  Result.append(Text, std::min(Copied, Text.size()));
  return Utf16ToUtf8(Result);
}
}  // namespace

// Regional separators in, '.' out, groups dropped: with ',' as the regional point and '.'
// grouping, "1.234,5" becomes "1234.5".
std::string NeutralNumberText(std::string_view Utf8Text) { return RewriteNumbers(Utf8Text, true, u"."); }

// '.' and ',' in, the regional point out: "1,234.5" becomes "1234,5" where that point is ','. An
// empty regional point falls back to '.'.
std::string RegionalNumberText(std::string_view Utf8Text) {
  const std::u16string Point = Utf8ToUtf16(RegionalSettings.DecimalSeparator);
  return RewriteNumbers(Utf8Text, false, Point.empty() ? u"." : Point);
}
