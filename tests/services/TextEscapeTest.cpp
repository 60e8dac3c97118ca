/*
 * Tests the escaping of text for display and its unescaping, for both UTF-16 and UTF-8 strings.
 * Fixed tables check each escape form. Seeded random generators then run 20000 round trips per
 * encoding, so any failure repeats on the next run. The last tests cover bytes that are not valid
 * UTF-8, first kept as raw bytes and then written as hex escapes.
 */
#include "services/TextEscape.h"

#include <gtest/gtest.h>

#include <random>

#include "numeric/Utf.h"

namespace {
// Lets UTF-8 cases be written as u"" literals.
std::string Utf8(std::u16string_view Text) { return Utf16ToUtf8(Text); }

// Units of every kind: printable ASCII, "\", control characters, Latin-1, the rest of the BMP
// and lone or paired surrogates.
std::u16string RandomUnits(std::mt19937& Random) {
  using namespace std::string_view_literals;
  // The sv suffix makes the view span the embedded \0 and the characters after it; a plain literal
  // would end the view at the NUL.
  static const std::u16string_view Special = u"\\\a\b\t\n\v\f\r\x1B\0\x7F\"'?x0u"sv;
  // Between 0 and 39 units; the blanks are all overwritten below.
  std::u16string Text(Random() % 40, u' ');
  for (char16_t& C : Text) {
    switch (Random() % 6) {
      case 0: C = char16_t(32 + Random() % 95); break;
      case 1: C = Special[Random() % Special.size()]; break;
      case 2: C = char16_t(Random() % 32); break;
      case 3: C = char16_t(128 + Random() % 128); break;
      case 4: C = char16_t(Random() % 0x10000); break;
      // 0xD800 to 0xDFFF covers both high and low surrogates, so lone and mismatched ones occur as
      // often as real pairs.
      default: C = char16_t(0xD800 + Random() % 0x800); break;
    }
  }
  return Text;
}

// Valid UTF-8 of characters from every range, up to four bytes each.
std::string RandomUtf8(std::mt19937& Random) {
  std::u16string Text;
  // Up to 29 characters; cases 0 to 3 give one-, two-, three- and four-byte UTF-8.
  for (size_t n = Random() % 30; n > 0; --n) {
    char32_t C = 0;
    switch (Random() % 4) {
      case 0: C = Random() % 128; break;
      case 1: C = 128 + Random() % 0x780; break;
      case 2: C = 0x800 + Random() % 0xF800; break;
      default: C = 0x10000 + Random() % 0x100000; break;
    }
    // Surrogate code points have no UTF-8 form, so they are replaced by a backslash, which also
    // exercises that escape.
    if (C >= 0xD800 && C <= 0xDFFF) C = u'\\';
    if (C >= 0x10000) {
      // For example U+1F600: 0xF600 >> 10 is 0x3D, giving 0xD83D, and 0xF600 & 0x3FF is 0x200,
      // giving 0xDE00.
      Text += char16_t(0xD800 + ((C - 0x10000) >> 10));
      Text += char16_t(0xDC00 + ((C - 0x10000) & 0x3FF));
    } else {
      Text += char16_t(C);
    }
  }
  return Utf8(Text);
}
}  // namespace

TEST(TextEscape, EscapesOfTheTable) {
  EXPECT_EQ(EscapeText(u"\a\b\t\n\v\f\r\x1B\\", false), u"\\a\\b\\t\\n\\v\\f\\r\\e\\\\");
  // Without kept non-ASCII, Latin-1 characters become three octal digits, so é (0xE9) becomes
  // \351.
  EXPECT_EQ(EscapeText(u"\t\\\u00E9", false), u"\\t\\\\\\351");
  EXPECT_EQ(EscapeText(u"\u20AC\uFFFF\u0100", false), u"\\u20AC\\uFFFF\\u0100");
  // Printable ASCII and 0x7F pass unchanged.
  EXPECT_EQ(EscapeText(u"a ~\x7F", false), u"a ~\x7F");
  // NUL and the other unnamed control characters become three octal digits; the NUL is added
  // separately because a literal would end at it.
  EXPECT_EQ(EscapeText(std::u16string(1, u'\0') + u"\x01\x1F", false), u"\\000\\001\\037");
  // Kept non-ASCII characters stand as they are; control characters are escaped all the same.
  EXPECT_EQ(EscapeText(u"\u00E9\u20AC\x01\n", true), u"\u00E9\u20AC\\001\\n");
  EXPECT_EQ(EscapeText(Utf8(u"\t\\\u00E9\u20AC"), false), "\\t\\\\\\351\\u20AC");
  EXPECT_EQ(EscapeText(Utf8(u"line 1\r\nC:\\tmp \u00E9"), true), Utf8(u"line 1\\r\\nC:\\\\tmp \u00E9"));
  // A character beyond the BMP is escaped as its two surrogate units.
  EXPECT_EQ(EscapeText(Utf8(u"\U0001F600"), false), "\\uD83D\\uDE00");
  // Characters above ASCII that break a line (NEL, the separators) or begin a terminal's control
  // sequence (CSI) are escaped even where non-ASCII characters are kept.
  EXPECT_EQ(EscapeText(u"a\u0085b\u009B\u2028\u2029\u00A0\u0080", true), u"a\\205b\\233\\u2028\\u2029\u00A0\\200");
  EXPECT_EQ(EscapeText(Utf8(u"a\u0085b\u009B\u2028\u2029\u00A0"), true), Utf8(u"a\\205b\\233\\u2028\\u2029\u00A0"));
}

TEST(TextEscape, UnescapesEveryForm) {
  const struct {
    std::u16string Escaped, Text;
  } Cases[] = {
      {u"\\\\", u"\\"},
      {u"\\\"\\'\\?", u"\"'?"},
      {u"\\101\\1012", u"AA2"},
      {u"\\7x", u"\ax"},
      {u"\\777", u"\u00FF"},  // code modulo 256
      {u"\\x41\\x7e1\\xG", u"A~1" + std::u16string(1, u'\0') + u"G"},
      {u"\\u20ac\\U41\\u", u"\u20AC" u"A" + std::u16string(1, u'\0')},
      {u"\\e\\E", u"\x1B\x1B"},
      {u"\\a\\b\\f\\n\\r\\t\\v", u"\a\b\f\n\r\t\v"},
      {u"\\q\\Z\\ ", u"qZ "},
      {u"end\\", u"end"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(UnescapeText(Case.Escaped), Case.Text) << Utf8(Case.Escaped);
    EXPECT_EQ(UnescapeText(Utf8(Case.Escaped)), Utf8(Case.Text)) << Utf8(Case.Escaped);
  }
  EXPECT_EQ(UnescapeText("\\uD83D\\uDE00 \\351"), Utf8(u"\U0001F600 \u00E9"));
  EXPECT_EQ(UnescapeText(Utf8(u"\\\u00E9\u20AC")), Utf8(u"\u00E9\u20AC"));
}

TEST(TextEscape, UnescapeGivesEveryEscapedTextBack) {
  std::mt19937 Random(14);
  for (int Round = 0; Round < 20000; ++Round) {
    const std::u16string Text = RandomUnits(Random);
    const std::u16string Escaped = EscapeText(Text, false);
    ASSERT_EQ(UnescapeText(Escaped), Text) << Utf8(Escaped);
    // The plain form uses only ASCII from blank to 0x7F.
    for (char16_t C : Escaped) ASSERT_TRUE(C >= 32 && C <= 127) << Utf8(Escaped);
    ASSERT_EQ(UnescapeText(EscapeText(Text, true)), Text);
  }
}

TEST(TextEscape, Utf8TextComesBackWhole) {
  std::mt19937 Random(6);
  for (int Round = 0; Round < 20000; ++Round) {
    const std::string Text = RandomUtf8(Random);
    const std::string Plain = EscapeText(Text, false);
    ASSERT_EQ(UnescapeText(Plain), Text) << Plain;
    for (char C : Plain) ASSERT_TRUE(C >= 32 && C <= 127) << Plain;
    const std::string Kept = EscapeText(Text, true);
    ASSERT_EQ(UnescapeText(Kept), Text) << Kept;
    // Even with non-ASCII kept, no raw CR or LF remains.
    ASSERT_EQ(Kept.find_first_of("\r\n"), std::string::npos);
    // The UTF-8 forms of NEL and the two Unicode separators must not appear either.
    for (const char* Break : {"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) ASSERT_EQ(Kept.find(Break), std::string::npos);
  }
}

TEST(TextEscape, BytesThatAreNoUtf8AreKeptWhenNonAsciiIs) {
  const std::string Name = "caf\xE9\\\xFF\xC3\n.txt";  // a Latin-1 file name with a "\" and a line break
  // With non-ASCII kept, invalid bytes pass through untouched while the backslash and the line
  // break are escaped, so the round trip is exact.
  EXPECT_EQ(EscapeText(Name, true), "caf\xE9\\\\\xFF\xC3\\n.txt");
  EXPECT_EQ(UnescapeText(EscapeText(Name, true)), Name);
  EXPECT_EQ(EscapeText(Name, false), "caf\\uFFFD\\\\\\uFFFD\\uFFFD\\n.txt");
}

TEST(TextEscape, InvalidUtf8BecomesHexEscapes) {
  // Valid sequences stay as they are. A lone byte, an encoded surrogate, an overlong form and a
  // cut-off sequence each become \xHH per byte.
  EXPECT_EQ(EscapeInvalidUtf8("caf\xE9 \xC3\xA9 \xED\xA0\x80 \xC0\xAF \xF0\x9F\x98\x80 \xE2\x82"),
            "caf\\xE9 \xC3\xA9 \\xED\\xA0\\x80 \\xC0\\xAF \xF0\x9F\x98\x80 \\xE2\\x82");
}
