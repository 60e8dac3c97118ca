#pragma once
// Positioned messages of the number reader and their rendering:
// "[Error] (1, 1..4): Undeclared identifier 'abc'".

#include <cstdint>
#include <string>
#include <vector>

#include "base/MessageLevel.h"

inline constexpr int ParserMessageCount = 51;
extern const char* const ParserMessageTexts[ParserMessageCount];

// Indexes of the texts the number reader uses.
enum TParserMessageIndex {
  pmText11 = 11,  // "%1"
  pmIllegalParameterCount = 14,
  pmText15 = 15,  // "%1"
  pmExpressionExpected = 19,
  pmExpectedFound = 23,
  pmUndeclaredIdentifier = 26,
  pmStatementExpectedAtEnd = 42,
  pmUnusedChars = 43,
  pmTooManyErrors = 49,
};

struct TParserMessage {
  uint32_t FileNameIndex = 0;
  uint32_t Line = 0;  // 0-based
  uint32_t X0 = 0;    // 0-based columns of the offending token
  uint32_t X1 = 0;
  std::string Text;
  TMessageLevel MsgType = mlError;
};

class TParserMessages {
public:
  void Add(uint32_t FileNameIndex, uint32_t Line, uint32_t X0, uint32_t X1, const std::string& Text,
           TMessageLevel MsgType);
  void Clear() { FItems.clear(); }
  size_t Count() const { return FItems.size(); }
  const TParserMessage& operator[](size_t Index) const { return FItems[Index]; }
  // One rendered record per line, joined by CR LF.
  std::string ToString() const;
  void ToStrings(std::vector<std::string>& Lines) const;
  static std::string Render(const TParserMessage& Message);

private:
  std::vector<TParserMessage> FItems;
};
