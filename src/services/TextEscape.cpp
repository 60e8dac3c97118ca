#include "services/TextEscape.h"

#include "numeric/Utf.h"

namespace {
// The two-character escape of a character, or 0 when it has none.
char ShortEscape(char16_t C) {
  switch (C) {
    case 7: return 'a';
    case 8: return 'b';
    case 9: return 't';
    case 10: return 'n';
    case 11: return 'v';
    case 12: return 'f';
    case 13: return 'r';
    case 27: return 'e';
    case '\\': return '\\';
    default: return 0;
  }
}

// The characters above ASCII that end a line for some readers (NEL, the line and paragraph
// separators) or start a terminal's control sequence (the C1 controls).
bool IsControlAboveAscii(char32_t C) { return (C >= 0x80 && C <= 0x9F) || C == 0x2028 || C == 0x2029; }

// Appends the escaped form of one character. Control characters are escaped in either mode:
// a raw one would break the line or hide in it.
template <typename TOut>
void AppendEscaped(TOut& Out, char16_t C, bool KeepNonAscii) {
  static const char Hex[] = "0123456789ABCDEF";
  if (const char Short = ShortEscape(C)) {
    Out += '\\';
    Out += Short;
  } else if (C >= 32 && C <= 127) {
    Out += typename TOut::value_type(C);
  } else if (KeepNonAscii && C > 127 && !IsControlAboveAscii(C)) {
    Out += typename TOut::value_type(C);
  } else if (C >= 256) {
    Out += '\\';
    Out += 'u';
    for (int Shift = 12; Shift >= 0; Shift -= 4) Out += Hex[(C >> Shift) & 15];
  } else {
    Out += '\\';
    for (int Shift = 6; Shift >= 0; Shift -= 3) Out += char('0' + ((C >> Shift) & 7));
  }
}

int DigitValue(char32_t C, int Base) {
  int Value = 99;
  if (C >= '0' && C <= '9') Value = int(C - '0');
  else if (C >= 'a' && C <= 'f') Value = int(C - 'a' + 10);
  else if (C >= 'A' && C <= 'F') Value = int(C - 'A' + 10);
  return Value < Base ? Value : -1;
}

// Reads up to MaxDigits digits of Base from Text at Pos (moving Pos past them) into Value.
template <typename TChar>
char16_t ReadCode(std::basic_string_view<TChar> Text, size_t& Pos, int Base, int MaxDigits) {
  uint32_t Value = 0;
  for (int Digits = 0; Digits < MaxDigits && Pos < Text.size(); ++Digits, ++Pos) {
    const int Digit = DigitValue(char32_t(Text[Pos]), Base);
    if (Digit < 0) break;
    Value = Value * uint32_t(Base) + uint32_t(Digit);
  }
  return char16_t(Value);
}

// Decodes the escape whose letter stands at Pos (just after the "\"), moving Pos past it.
// False for a letter that is no escape: the caller copies that character as it stands.
template <typename TChar>
bool DecodeEscape(std::basic_string_view<TChar> Text, size_t& Pos, char16_t& Code) {
  const char32_t Letter = char32_t(Text[Pos]);
  if (Letter >= '0' && Letter <= '7') {
    Code = ReadCode(Text, Pos, 8, 3) & 0xFF;
    return true;
  }
  ++Pos;
  switch (Letter) {
    case 'x': Code = ReadCode(Text, Pos, 16, 2); return true;
    case 'u': case 'U': Code = ReadCode(Text, Pos, 16, 4); return true;
    case 'e': case 'E': Code = 27; return true;
    case 'a': Code = 7; return true;
    case 'b': Code = 8; return true;
    case 'f': Code = 12; return true;
    case 'n': Code = 10; return true;
    case 'r': Code = 13; return true;
    case 't': Code = 9; return true;
    case 'v': Code = 11; return true;
    default: --Pos; return false;
  }
}
}  // namespace

std::u16string EscapeText(std::u16string_view Text, bool KeepNonAscii) {
  std::u16string Out;
  Out.reserve(Text.size());
  for (char16_t C : Text) AppendEscaped(Out, C, KeepNonAscii);
  return Out;
}

std::string EscapeText(std::string_view Text, bool KeepNonAscii) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t Pos = 0; Pos < Text.size();) {
    if (uint8_t(Text[Pos]) < 0x80) {
      AppendEscaped(Out, char16_t(Text[Pos++]), KeepNonAscii);
      continue;
    }
    if (!KeepNonAscii) {
      // A run of non-ASCII bytes holds whole UTF-8 sequences: no sequence has an ASCII byte.
      size_t End = Pos;
      while (End < Text.size() && uint8_t(Text[End]) >= 0x80) ++End;
      for (char16_t C : Utf8ToUtf16(Text.substr(Pos, End - Pos))) AppendEscaped(Out, C, false);
      Pos = End;
      continue;
    }
    char32_t C = 0;
    size_t Length = 1;
    if (DecodeUtf8(Text, Pos, C, Length) && IsControlAboveAscii(C))
      AppendEscaped(Out, char16_t(C), false);
    else
      Out.append(Text.substr(Pos, Length));
    Pos += Length;
  }
  return Out;
}

std::string EscapeInvalidUtf8(std::string_view Text) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string Out;
  Out.reserve(Text.size());
  for (size_t Pos = 0; Pos < Text.size();) {
    char32_t C = 0;
    size_t Length = 1;
    if (DecodeUtf8(Text, Pos, C, Length)) {
      Out.append(Text.substr(Pos, Length));
    } else {
      const uint8_t Byte = uint8_t(Text[Pos]);
      Out += "\\x";
      Out += Hex[Byte >> 4];
      Out += Hex[Byte & 15];
    }
    Pos += Length;
  }
  return Out;
}

std::u16string UnescapeText(std::u16string_view Text) {
  std::u16string Out;
  Out.reserve(Text.size());
  for (size_t Pos = 0; Pos < Text.size();) {
    const char16_t C = Text[Pos++];
    if (C != u'\\') {
      Out += C;
    } else if (Pos < Text.size()) {  // a "\" at the very end is dropped
      char16_t Code;
      Out += DecodeEscape(Text, Pos, Code) ? Code : Text[Pos++];
    }
  }
  return Out;
}

std::string UnescapeText(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  // Escaped characters are UTF-16 units: gathered, so that the two halves of a "\uD83D\uDE00"
  // pair become one character.
  std::u16string Decoded;
  const auto Settle = [&] {
    Out += Utf16ToUtf8(Decoded);
    Decoded.clear();
  };
  for (size_t Pos = 0; Pos < Text.size();) {
    const char C = Text[Pos++];
    char16_t Code;
    if (C == '\\' && Pos < Text.size() && DecodeEscape(Text, Pos, Code)) {
      Decoded += Code;
      continue;
    }
    Settle();
    if (C != '\\')
      Out += C;
    else if (Pos < Text.size())  // the character after "\" as it stands; a "\" at the very end is dropped
      Out += Text[Pos++];
  }
  Settle();
  return Out;
}
