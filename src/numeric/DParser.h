#pragma once
// Number entry: every number the user types is read as a small expression ("$3F8+3",
// "128 + 32 +  8 + 2", "1:30", "50%", "sqrt(2)*1e3") and kept between a minimum and a maximum;
// an empty text gives the default. Refused texts give positioned messages.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "numeric/FunctionRegistry.h"
#include "numeric/ParserMsg.h"

class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TCharType {
  ctLetter, ctLastLetter, ctBlank, ctReturn, ctDollar, ctIllegal, ctNumber, ctNumberPrefix, ctPlus, ctMinus,
  ctExp, ctMul, ctDiv, ctOpen, ctClose, ctPoint, ctComma, ctSemicolon, ctPercent
};
using TCharTable = std::array<TCharType, 256>;
extern const TCharTable StandardCharTable;

enum TInput {
  itUnknown, itEmpty, itEOI, itReturn, itSpaceTab, itDollar, itPercent, itIdent, itInteger, itReal, itChar,
  itString, itPlus, itMinus, itMul, itDiv, itPower, itPower2, itLeftParenthesis, itRightParenthesis,
  itLeftSquareBracket, itRightSquareBracket, itLeftCurlyBracket, itRightCurlyBracket, itLess, itGreater, itEqual,
  itComma, itSemicolon, itPeriod, itColon, itExclamation, itQuote, itNotSign, itAssign
};

enum TCommentMark { maNone, maString, maLocal, maGlobalP, maGlobalA };

// The root of the tree built by the latest reading; freed when a reader is created and when
// ReadFA starts.
extern std::unique_ptr<TNode> ParserTree;

class TDParser {
public:
  // The reader works on the caller's text, which must outlive it.
  explicit TDParser(std::u16string_view Text);
  // Reports text left unread ("Line too long, unused chars") before going.
  ~TDParser();
  TDParser(const TDParser&) = delete;
  TDParser& operator=(const TDParser&) = delete;

  void ReadInput();
  std::unique_ptr<TNode> NodeE(std::unique_ptr<TNode> Left);
  long double ReadFA(long double MinVal, long double DefVal, long double MaxVal);
  // A duration in milliseconds: seconds, minutes:seconds or hours:minutes:seconds, kept within
  // the bounds (with the range message); no number gives DefVal.
  uint32_t ReadMs(uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal);
  // The regional decimal and thousands separators, or "." and ",".
  void UseSeparators(bool LocaleSeparators);
  // ParamCount -1 keeps the text, 0 fills %1, 1 fills %1 and %2.
  void AddMes(int Index, const std::string& P1 = {}, const std::string& P2 = {}, int ParamCount = -1);
  bool Terminated() const { return FTerminated; }
  // True when nothing but blanks and line ends follows the tokens read so far.
  bool OnlyBlanksLeft() const;

  std::u16string_view BufR;
  size_t BufRI = 0;
  size_t LineStart = 0;
  uint32_t LinesL = 0;
  TCommentMark Marks = maNone;
  TParserMessages* Messages = nullptr;
  TCharTable CharTable = StandardCharTable;
  TInput InputType = itUnknown;
  std::u16string Id;
  long double InReal = 0;
  int32_t InInteger = 0;
  bool EnableMarks = false;
  std::u16string LineMark = u"//";
  std::u16string GlobalMarkS0 = u"{", GlobalMarkF0 = u"}";
  std::u16string GlobalMarkS1 = u"(*", GlobalMarkF1 = u"*)";
  bool FloatNumber = true;
  // A ":" inside a number folds what precedes it into sixtieths ("1:30" is 90). Off, it ends the
  // number: durations read each part of "d:h:m:s" by its own weight.
  bool FoldColons = true;
  char16_t DecimalSep = u'.';
  char16_t ThousandSep = u',';

  // Bounds that keep a hostile text from exhausting the stack.
  static constexpr int MaxNesting = 200;
  static constexpr int MaxNodes = 10000;

private:
  char16_t At(size_t Position) const { return Position < BufR.size() ? BufR[Position] : u'\0'; }
  TCharType ClassOf(char16_t c) const { return c < 256 ? CharTable[c] : ctIllegal; }
  bool StartsWith(const std::u16string& Mark) const;
  // Value, or the bound it passed with the range message.
  long double InRange(long double Value, long double MinVal, long double MaxVal);
  bool SkipMark();
  void ReadNumber();
  // Signed only for exponents: a mantissa never takes the sign that follows a leading "0".
  long double ReadDigits(int Base, bool Signed);
  void ReadPunctuation();

  std::unique_ptr<TNode> Term();
  std::unique_ptr<TNode> Factor();
  std::unique_ptr<TNode> Primary();
  std::unique_ptr<TNode> Call(std::string Name, std::unique_ptr<TNode> A = nullptr, std::unique_ptr<TNode> B = nullptr,
                              int Count = 2);
  void ArgumentList(TNode& Node, bool& EndedAtEnd);
  bool CanStartTerm() const;
  bool IsOpenBracket() const;
  bool IsCloseBracket() const;
  // Gives up on the rest of the text when it nests too deeply or builds too large a tree.
  bool WithinLimits();
  std::string IdText() const;

  bool FTerminated = false;
  int FNesting = 0;
  int FNodes = 0;
};

// Reads Text as an expression within [MinVal, MaxVal]; empty gives DefVal. Without a message
// list a refused text raises EConvertError with the rendered messages, and so does text left
// after the expression (trailing blanks aside); with a list, nothing is raised and the messages
// are appended. LocaleSeparators takes the decimal and thousands separators from the regional
// settings, else "." and ",".
long double NumberFromText(std::u16string_view Text, bool LocaleSeparators, TParserMessages* Messages,
                           long double MinVal, long double DefVal, long double MaxVal);
long double NumberFromText(std::string_view Utf8Text, bool LocaleSeparators, TParserMessages* Messages,
                           long double MinVal, long double DefVal, long double MaxVal);
int32_t IntegerFromText(std::string_view Text, bool LocaleSeparators, int32_t MinVal, int32_t DefVal, int32_t MaxVal,
                        int32_t Denominator, TParserMessages* Messages);
uint32_t CardinalFromText(std::string_view Text, bool LocaleSeparators, uint32_t MinVal, uint32_t DefVal,
                          uint32_t MaxVal, uint32_t Denominator, TParserMessages* Messages);
int64_t Int64FromText(std::string_view Text, bool LocaleSeparators, TParserMessages* Messages, int64_t MinVal,
                      int64_t DefVal, int64_t MaxVal, int64_t Denominator);
uint8_t ByteFromText(std::string_view Text, bool LocaleSeparators, uint8_t DefVal, TParserMessages* Messages);

// The stored form of a typed text: every number in it, read with the regional separators, is
// written with "." and without grouping, so that a text stored under one locale reads the same
// under another. Names, operators and blanks stay as they are.
std::string NeutralNumberText(std::string_view Utf8Text);
// The typed form of a stored text: every number gets the regional decimal separator.
std::string RegionalNumberText(std::string_view Utf8Text);
