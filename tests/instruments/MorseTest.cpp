#include "instruments/Morse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "BenchFixture.h"

namespace {
// A window that hands the keyer the characters of Typing at the first change of the lines, as
// keys typed while the first element is keyed reach it.
struct TTypingWindow final : TMorseWindow {
  explicit TTypingWindow(TMorseKeyer& Keyer) : Keyer(Keyer) {}
  void LinesChanged() override {
    ++Changes;
    const std::u32string Now = std::exchange(Typing, {});
    for (char32_t c : Now) Keyer.Type(c, *this);
  }
  TMorseKeyer& Keyer;
  std::u32string Typing;
  int Changes = 0;
};

struct MorseTest : TBenchFixture<TOutputRecorder> {
  // Types Text while its first character is keyed.
  void TypeFast(const std::u32string& Text) {
    Window.Typing = Text.substr(1);
    Keyer.Type(Text[0], Window);
    EXPECT_TRUE(Window.Typing.empty());
    EXPECT_FALSE(Keyer.Keying());
  }
  // Keys Text with a pause of PauseNs after each character has been keyed, as a person types.
  void TypeSlowly(const std::u32string& Text, int64_t PauseNs) {
    for (char32_t c : Text) {
      Keyer.Type(c, Window);
      Clock.Advance(PauseNs);
    }
  }
  // The dots and dashes keyed, read as a receiver does: 300 ms off between elements, 900 ms
  // between characters (" "), 2100 ms between words (" / "); other off times in parentheses.
  std::string Keyed() const {
    std::string Result;
    const auto& E = Circuit->Edges;
    for (size_t k = 0; k + 1 < E.size(); k += 2) {
      EXPECT_TRUE(E[k].DTR && !E[k + 1].DTR);
      const int64_t On = (E[k + 1].Ns - E[k].Ns) / 1000000;
      Result += On == 150 ? "." : On == 450 ? "-" : "(on " + std::to_string(On) + ")";
      if (k + 2 < E.size()) {
        const int64_t Off = (E[k + 2].Ns - E[k + 1].Ns) / 1000000;
        Result += Off == 300 ? "" : Off == 900 ? " " : Off == 2100 ? " / " : " (" + std::to_string(Off) + ") ";
      }
    }
    return Result;
  }
  TMorseKeyer Keyer;
  TTypingWindow Window{Keyer};
};

// The codes as a receiver reads them, written out from the code chart.
const std::pair<char32_t, const char*> Chart[] = {
    {U'A', ".-"},     {U'B', "-..."},   {U'C', "-.-."},    {U'D', "-.."},    {U'E', "."},       {U'F', "..-."},
    {U'G', "--."},    {U'H', "...."},   {U'I', ".."},      {U'J', ".---"},   {U'K', "-.-"},     {U'L', ".-.."},
    {U'M', "--"},     {U'N', "-."},     {U'O', "---"},     {U'P', ".--."},   {U'Q', "--.-"},    {U'R', ".-."},
    {U'S', "..."},    {U'T', "-"},      {U'U', "..-"},     {U'V', "...-"},   {U'W', ".--"},     {U'X', "-..-"},
    {U'Y', "-.--"},   {U'Z', "--.."},   {U'0', "-----"},   {U'1', ".----"},  {U'2', "..---"},   {U'3', "...--"},
    {U'4', "....-"},  {U'5', "....."},  {U'6', "-...."},   {U'7', "--..."},  {U'8', "---.."},   {U'9', "----."},
    {U'.', "......"}, {U',', "--..--"}, {U'?', "..--.."},  {U'=', "--...--"}, {U'"', ".-..-."}, {U'-', "-....-"},
    {U':', "---..."}, {U';', "-.-.-."}, {U'(', "-.--.-"},  {U'/', "-..-."},  {U'!', "--..-"},
};

TEST_F(MorseTest, CharacterTypedDuringAnotherFollowsAfterALetterGap) {
  TypeFast(U"et");
  EXPECT_EQ(Keyed(), ". -");  // E, T: not the ".-" of A
  EXPECT_FALSE(LineState.DTR);
}

TEST_F(MorseTest, EveryCodeOfTheChartIsKeyedAndReadBack) {
  std::u32string Text;
  std::string Expected;
  for (const auto& [Character, Code] : Chart) {
    Text += Character;
    Expected += (Expected.empty() ? "" : " ") + std::string(Code);
  }
  ASSERT_EQ(Text.size(), size_t(MorseCodeCount));
  TypeFast(Text);
  EXPECT_EQ(Keyed(), Expected);
  Circuit->Edges.clear();
  Clock.Advance(10000000000);
  TypeFast(U"abcxyz");  // small letters as the capitals
  EXPECT_EQ(Keyed(), ".- -... -.-. -..- -.-- --..");
}

TEST_F(MorseTest, SpaceKeysAWordGapAndOtherCharactersNothing) {
  TypeFast(U"e t#&\u00E9 t");
  EXPECT_EQ(Keyed(), ". / - / -");
  const size_t Before = Circuit->EdgeCount;
  Clock.Advance(10000000000);
  TypeSlowly(U" #&\u00E9", 0);  // long after the last character: the gap is there already
  EXPECT_EQ(Circuit->EdgeCount, Before);
}

TEST_F(MorseTest, GapsCountFromTheLastElementAlsoBetweenSlowKeyPresses) {
  TypeSlowly(U"et", 100000000);  // "t" typed 100 ms after "e" has been keyed
  TypeSlowly(U" ", 0);           // holds the keyer until the word gap has passed
  TypeSlowly(U"e", 2000000000);
  TypeSlowly(U"t", 0);
  EXPECT_EQ(Keyed(), ". - / . (2300) -");
}

TEST_F(MorseTest, OnlyDtrMoves) {
  LineState.RTS = 1;
  WriteOutputLines();
  Circuit->Edges.clear();
  TypeFast(U"e0");
  EXPECT_EQ(Keyed(), ". -----");
  for (const auto& Edge : Circuit->Edges) EXPECT_TRUE(Edge.RTS);
  EXPECT_EQ(Window.Changes, int(Circuit->Edges.size()));
}
}  // namespace
