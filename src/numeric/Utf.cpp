/*
 * Converts UTF-8 to UTF-16 and back, and checks UTF-8. DecodeUtf8 is the one decoder, used by both
 * Utf8ToUtf16 and IsValidUtf8, and AppendUtf8 is the one encoder. A conversion never stops on bad
 * input: an invalid UTF-8 byte or an unpaired surrogate becomes U+FFFD and the scan goes on.
 */
#include "numeric/Utf.h"

namespace {
constexpr char32_t Replacement = 0xFFFD;

// Here c is at most 0x10FFFF and never a surrogate; U+00E9 becomes the bytes 0xC3 0xA9.
void AppendUtf8(std::string& Out, char32_t c) {
  if (c < 0x80) {
    Out += static_cast<char>(c);
  } else if (c < 0x800) {
    Out += static_cast<char>(0xC0 | (c >> 6));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    Out += static_cast<char>(0xE0 | (c >> 12));
    Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (c >> 18));
    Out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

bool DecodeUtf8(std::string_view Text, size_t Pos, char32_t& Character, size_t& Length) {
  Length = 1;
  const unsigned char Lead = static_cast<unsigned char>(Text[Pos]);
  // The number of continuation bytes comes from the lead byte's high bits; a continuation byte
  // (0x80..0xBF) or 0xF8..0xFF as lead gives -1.
  const int Extra = Lead < 0x80 ? 0 : (Lead & 0xE0) == 0xC0 ? 1 : (Lead & 0xF0) == 0xE0 ? 2 : (Lead & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence cut off by the end of Text fails; Pos itself must be below Text.size().
  if (Extra < 0 || Pos + size_t(Extra) >= Text.size()) return false;
  char32_t c = Extra == 0 ? Lead : Extra == 1 ? Lead & 0x1F : Extra == 2 ? Lead & 0x0F : Lead & 0x07;
  for (int k = 1; k <= Extra; ++k) {
    const unsigned char Next = static_cast<unsigned char>(Text[Pos + size_t(k)]);
    if ((Next & 0xC0) != 0x80) return false;
    c = (c << 6) | (Next & 0x3F);
  }
  // Each length has a smallest code point, so overlong forms fail: C0 AF decodes to 0x2F, which is
  // below 0x80.
  const char32_t Minimum[] = {0, 0x80, 0x800, 0x10000};
  if (c < Minimum[Extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  Character = c;
  Length = size_t(Extra) + 1;
  return true;
}

std::u16string Utf8ToUtf16(std::string_view Text) {
  std::u16string Out;
  Out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    char32_t c = Replacement;
    size_t Length = 1;
    // On failure c stays U+FFFD and Length stays 1, so only the lead byte is replaced and the next
    // byte is examined afresh.
    DecodeUtf8(Text, i, c, Length);  // an invalid byte becomes U+FFFD
    // A code point above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
    // D83D DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      Out += static_cast<char16_t>(0xD800 + (c >> 10));
      Out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      Out += static_cast<char16_t>(c);
    }
    i += Length;
  }
  return Out;
}

std::string Utf16ToUtf8(std::u16string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    // A pair is combined only when a high surrogate is directly followed by a low one.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = Replacement;
    }
    AppendUtf8(Out, c);
  }
  return Out;
}

bool IsValidUtf8(std::string_view Text) {
  char32_t Character;
  size_t Length;
  // Each successful decode moves Pos on by the length of its sequence; the first failure ends the
  // check.
  for (size_t Pos = 0; Pos < Text.size(); Pos += Length)
    if (!DecodeUtf8(Text, Pos, Character, Length)) return false;
  return true;
}
