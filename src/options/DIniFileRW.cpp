// The two-way value operations of the options file and the registration of load/store handlers.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "base/LogEntry.h"
#include "services/TextEscape.h"
#include "options/DIniFile.h"
#include "options/IniTextForms.h"

TDIniFile* MainIni = nullptr;

namespace {
// Logs the handler's key as a pointer address, so the RegisterRW and UnregisterRW lines of one
// handler carry the same text and can be paired in the log.
std::string HandlerNumber(const TRWOptions& Handler) {
  char Text[32];
  snprintf(Text, sizeof Text, "%p", Handler.Key);
  return Text;
}

// One value through a matching writer and reader of the file: saved as it is, or loaded with
// itself as the default.
template <typename T>
void RWThrough(TDIniFile& Ini, void (TDIniFile::*Write)(const std::string&, const std::string&, std::type_identity_t<T>),
               T (TDIniFile::*Read)(const std::string&, const std::string&, std::type_identity_t<T>),
               const std::string& Section, const std::string& Key, T& Value, bool Save) {
  // Both member pointers take std::type_identity_t<T>, so T is deduced from Value alone. The
  // overloaded names WriteNum and ReadNum then resolve to the pair that matches Value's type:
  // int64_t or long double.
  if (Save)
    (Ini.*Write)(Section, Key, Value);
  else
    Value = (Ini.*Read)(Section, Key, Value);
}

// The 32-bit form, kept in the variable's low-order bits.
template <typename TInt>
void RWNarrow(TDIniFile& Ini, const std::string& Section, const std::string& Key, TInt& Value, bool Save) {
  // Reading passes through uint32_t before narrowing, so the variable keeps the low-order bits.
  // For example, -1 read into a uint16_t becomes 65535, and 65535 saved from a uint16_t is written
  // as 65535.
  if (Save)
    Ini.WriteNum(Section, Key, int32_t(Value));
  else
    Value = TInt(uint32_t(Ini.ReadNum(Section, Key, int32_t(Value))));
}

// The extended value of the shortest text that reads back to Value: a double's or single's
// extended copy carries binary digits beyond its precision that would otherwise be written too
// (0.1 as 0.100000000000000005551).
template <typename TFloat>
long double ShortestExtended(TFloat Value) {
  // Infinities and NaN skip the text round trip and are widened as they are.
  if (!std::isfinite(Value)) return Value;
  // Both ends in the C form whatever the process locale: a decimal comma would cut the value.
  char Text[64];
  // std::to_chars without a format gives the shortest text that reads back to exactly this float
  // or double. std::from_chars then parses that text as a long double.
  const char* End = std::to_chars(Text, Text + sizeof Text, Value).ptr;
  // Starts as the plain widened value, so if the parse fails the plain widening is returned.
  long double Extended = Value;
  std::from_chars(Text, End, Extended);
  return Extended;
}

template <typename TFloat>
void RWFloat(TDIniFile& Ini, const std::string& Section, const std::string& Key, TFloat& Value, bool Save) {
  // Loading reads the extended form with the current value as the default and narrows the result
  // to TFloat.
  if (Save)
    Ini.WriteNum(Section, Key, ShortestExtended(Value));
  else
    Value = TFloat(Ini.ReadNum(Section, Key, static_cast<long double>(Value)));
}

// Compares byte by byte with std::tolower, so only single-byte letters match across case. The
// unsigned char casts keep bytes above 127 in the range tolower accepts.
bool SameLetters(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}
}  // namespace

void TDIniFile::RegisterRW(const TRWOptions& Handler) {
  // A handler with no callable is neither listed nor logged.
  if (!Handler.Call) return;
  MainLogAdd("RegisterRW " + HandlerNumber(Handler), mlDebug);
  // The handler is listed before its first load, and then loads straight away.
  RWList.push_back(Handler);
  Handler.Call(false);
}

void TDIniFile::UnregisterRW(const TRWOptions& Handler) {
  MainLogAdd("UnregisterRW " + HandlerNumber(Handler), mlDebug);
  // The handler stores even when its key is not in RWList. Only the first matching entry is
  // erased, so a key registered twice needs two calls.
  if (Handler.Call) Handler.Call(true);
  const auto Entry =
      std::find_if(RWList.begin(), RWList.end(), [&](const TRWOptions& Listed) { return Listed.Key == Handler.Key; });
  if (Entry != RWList.end()) RWList.erase(Entry);
}

void TDIniFile::RWBool(const std::string& Section, const std::string& Key, bool& Value, bool Save) {
  RWThrough(*this, &TDIniFile::WriteBool, &TDIniFile::ReadBool, Section, Key, Value, Save);
}

void TDIniFile::RWBool(const std::string& Section, const std::string& Key, uint8_t& Value, bool Save) {
  // Any non-zero byte saves as true. A stored true loads as 255 and a stored false as 0, so a byte
  // holding 7 loads back as 255.
  bool On = Value != 0;
  RWBool(Section, Key, On, Save);
  if (!Save) Value = On ? 255 : 0;
}

// Integers of 8, 16 and 32 bits all go through the 32-bit read and write.
void TDIniFile::RWNum(const std::string& S, const std::string& K, int8_t& V, bool Save) { RWNarrow(*this, S, K, V, Save); }
void TDIniFile::RWNum(const std::string& S, const std::string& K, uint8_t& V, bool Save) { RWNarrow(*this, S, K, V, Save); }
void TDIniFile::RWNum(const std::string& S, const std::string& K, int16_t& V, bool Save) { RWNarrow(*this, S, K, V, Save); }
void TDIniFile::RWNum(const std::string& S, const std::string& K, uint16_t& V, bool Save) { RWNarrow(*this, S, K, V, Save); }
void TDIniFile::RWNum(const std::string& S, const std::string& K, int32_t& V, bool Save) { RWNarrow(*this, S, K, V, Save); }

// Saving through the 64-bit form writes 4000000000 as it is, where the 32-bit form would give
// -294967296. Reading keeps the low 32 bits.
void TDIniFile::RWNum(const std::string& Section, const std::string& Key, uint32_t& Value, bool Save) {
  // Values above 2147483647 are written as positive numbers.
  if (Save)
    WriteNum(Section, Key, int64_t(Value));
  else
    Value = uint32_t(uint64_t(ReadNum(Section, Key, int64_t(Value))));
}

void TDIniFile::RWNum(const std::string& Section, const std::string& Key, int64_t& Value, bool Save) {
  RWThrough(*this, &TDIniFile::WriteNum, &TDIniFile::ReadNum, Section, Key, Value, Save);
}

// float and double are written by their shortest decimal text rather than their full extended
// value.
void TDIniFile::RWNum(const std::string& S, const std::string& K, float& V, bool Save) { RWFloat(*this, S, K, V, Save); }
void TDIniFile::RWNum(const std::string& S, const std::string& K, double& V, bool Save) { RWFloat(*this, S, K, V, Save); }
void TDIniFile::RWNum(const std::string& Section, const std::string& Key, long double& Value, bool Save) {
  RWThrough(*this, &TDIniFile::WriteNum, &TDIniFile::ReadNum, Section, Key, Value, Save);
}

void TDIniFile::RWDate(const std::string& Section, const std::string& Key, double& Value, bool Save) {
  RWThrough(*this, &TDIniFile::WriteDate, &TDIniFile::ReadDate, Section, Key, Value, Save);
}

void TDIniFile::RWTime(const std::string& Section, const std::string& Key, double& Value, bool Save) {
  RWThrough(*this, &TDIniFile::WriteTime, &TDIniFile::ReadTime, Section, Key, Value, Save);
}

void TDIniFile::RWDateTime(const std::string& Section, const std::string& Key, double& Value, bool Save) {
  RWThrough(*this, &TDIniFile::WriteDateTime, &TDIniFile::ReadDateTime, Section, Key, Value, Save);
}

void TDIniFile::RWString(const std::string& Section, const std::string& Key, std::string& Value, bool Save) {
  // The current text is both the value that is saved and the default for loading, so a missing key
  // leaves Value unchanged.
  Value = RWStringF(Section, Key, Value, Value, Save);
}

void TDIniFile::RWFileName(const std::string& Section, const std::string& Key, std::string& Value, bool Save) {
  RWString(Section, Key, Value, Save);
}

void TDIniFile::RWMultilineString(const std::string& Section, const std::string& Key, std::string& Value, bool Save) {
  // Unlike the other two-way operations, a missing key loads as the empty text, not the current
  // value.
  if (Save)
    WriteString(Section, Key, EscapeText(Value, true));
  else
    Value = UnescapeText(ReadString(Section, Key, ""));
}

void TDIniFile::RWPoint(const std::string& Section, const std::string& Key, TIniPoint& Value, bool Save) {
  // The current point becomes the default text, so a missing key loads it back unchanged; for
  // example, {3,-4} becomes "3;-4".
  std::string Text = std::to_string(Value.X) + ";" + std::to_string(Value.Y);
  RWString(Section, Key, Text, Save);
  if (Save) return;
  // When there is no ';', Y is 0, as the header describes.
  const size_t Separator = Text.find(';');
  Value.X = int32_t(LenientInt64FromText(Text, INT32_MIN, INT32_MAX));
  Value.Y = Separator == std::string::npos
                ? 0
                : int32_t(LenientInt64FromText(std::string_view(Text).substr(Separator + 1), INT32_MIN, INT32_MAX));
}

void TDIniFile::RWEnum(const std::string& Section, const TEnumInfo& Info, uint8_t& Value, bool Save) {
  // A value beyond the name list is written as its number: 7 with three names saves as "7".
  const std::string Current = Value < Info.Names.size() ? Info.Names[Value] : std::to_string(Value);
  if (Save) {
    WriteString(Section, Info.Key(), Current);
    return;
  }
  // The current name is the default, so a missing key keeps Value.
  const std::string Text = ReadString(Section, Info.Key(), Current);
  for (size_t I = 0; I < Info.Names.size(); ++I)
    if (SameLetters(Text, Info.Names[I])) {
      Value = uint8_t(I);
      return;
    }
  // Text that matches no name and does not begin with a digit leaves Value unchanged; "-1" is one
  // such text. A numeric text is cut to its low byte.
  if (!Text.empty() && Text[0] >= '0' && Text[0] <= '9') Value = uint8_t(LenientInt64FromText(Text, INT64_MIN, INT64_MAX));
}

std::string TDIniFile::RWStringF(const std::string& Section, const std::string& Key, const std::string& Value,
                                 const std::string& Default, bool Save) {
  // Loading never looks at Value; saving never looks at Default.
  if (!Save) return ReadString(Section, Key, Default);
  WriteString(Section, Key, Value);
  return Value;
}

int32_t TDIniFile::RWSGF(const std::string& Section, const std::string& Key, int32_t Value, int32_t Default, bool Save) {
  if (!Save) return ReadNum(Section, Key, Default);
  WriteNum(Section, Key, Value);
  return Value;
}

bool TDIniFile::RWBGF(const std::string& Section, const std::string& Key, bool Value, bool Default, bool Save) {
  if (!Save) return ReadBool(Section, Key, Default);
  WriteBool(Section, Key, Value);
  return Value;
}

long double TDIniFile::RWFGF(const std::string& Section, const std::string& Key, long double Value,
                             long double Default, bool Save) {
  if (!Save) return ReadNum(Section, Key, Default);
  WriteNum(Section, Key, Value);
  return Value;
}

int32_t TDIniFile::ReadCount(const std::string& Section, const std::string& Key, int32_t Default) {
  // The section's key count is the upper bound. A stored count of 1000000 in a section of three
  // keys gives 3, and a missing section gives 0.
  const int32_t S = GetSectionIndex(Section);
  const int32_t Count = ReadNum(Section, Key, Default);
  return std::clamp(Count, 0, S < 0 ? 0 : FSections[size_t(S)].KeyCount());
}

void TDIniFile::RWFileNames(const std::string& Section, const std::string&, std::vector<std::string>& Names, bool Save) {
  // On loading, the list is emptied first, so the count written below is only used when saving.
  if (!Save) Names.clear();
  int32_t Count = int32_t(Names.size());
  if (Save)
    WriteNum(Section, "Count", Count);
  else
    Names.resize(size_t(ReadCount(Section, "Count", 0)));
  // Entries are keyed "0", "1" and so on. Loaded entries start empty after the resize, so a
  // missing key loads as the empty text.
  for (size_t I = 0; I < Names.size(); ++I) RWFileName(Section, std::to_string(I), Names[I], Save);
}

void TDIniFile::RWStrings(const std::string& Section, std::vector<std::string>& Lines, bool Save) {
  if (Save) {
    WriteNum(Section, "LineCount", int32_t(Lines.size()));
    for (size_t I = 0; I < Lines.size(); ++I) WriteString(Section, "Line" + std::to_string(I), Lines[I]);
    // Deletes the following line keys until the first one that is missing. Saving 2 lines over 5
    // stored ones deletes Line2 to Line4.
    for (size_t I = Lines.size(); ValueExists(Section, "Line" + std::to_string(I)); ++I)
      DeleteValue(Section, "Line" + std::to_string(I));
    return;
  }
  // Without a LineCount key the list is left as it is, even when Line keys exist.
  if (!ValueExists(Section, "LineCount")) return;
  const int32_t Count = ReadCount(Section, "LineCount", int32_t(Lines.size()));
  Lines.clear();
  // A missing line within the count loads as the empty text.
  for (int32_t I = 0; I < Count; ++I) Lines.push_back(ReadString(Section, "Line" + std::to_string(I), ""));
}
