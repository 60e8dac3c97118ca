#include "instruments/Morse.h"

#include <gtest/gtest.h>

#include <string>

#include "BenchFixture.h"

namespace {
struct TQuietWindow final : TMorseWindow {
  int Changes = 0;
  void LinesChanged() override { ++Changes; }
};

struct MorseTest : TBenchFixture<TOutputRecorder> {
  // Keys Text with a pause of a second between the characters, as a person types.
  void Type(const std::u32string& Text) {
    for (char32_t c : Text) {
      KeyMorseCharacter(c, Window);
      Clock.Advance(1000000000);
    }
  }
  // The dots and dashes keyed, characters split at the pauses, with the on and off times.
  std::string Keyed() const {
    std::string Result;
    const auto& E = Circuit->Edges;
    for (size_t k = 0; k + 1 < E.size(); k += 2) {
      EXPECT_TRUE(E[k].DTR && !E[k + 1].DTR);
      const int64_t On = (E[k + 1].Ns - E[k].Ns) / 1000000;
      Result += On == 150 ? "." : On == 450 ? "-" : "?";
      if (k + 2 < E.size()) {
        const int64_t Off = (E[k + 2].Ns - E[k + 1].Ns) / 1000000;
        if (Off > 300) Result += " ";
        else EXPECT_EQ(Off, 300);
      }
    }
    return Result;
  }
  TQuietWindow Window;
};

TEST_F(MorseTest, CharactersAreKeyedWithTheirTiming) {
  Type(U"EeT0C.");
  EXPECT_EQ(Keyed(), ". . - ----- -.-. ......");
  EXPECT_FALSE(LineState.DTR);
  EXPECT_EQ(Window.Changes, 2 * int(Circuit->EdgeCount / 2));
}

TEST_F(MorseTest, OnlyDtrMovesAndOtherCharactersKeyNothing) {
  LineState.RTS = 1;
  WriteOutputLines();
  const size_t Before = Circuit->EdgeCount;
  for (char32_t c : std::u32string(U" #&\u00E9")) EXPECT_FALSE(KeyMorseCharacter(c, Window));
  EXPECT_EQ(Circuit->EdgeCount, Before);
  Type(U"E");
  for (size_t k = Before; k < Circuit->Edges.size(); ++k) EXPECT_TRUE(Circuit->Edges[k].RTS);
}

TEST_F(MorseTest, EveryCodeDecodesBackToItsCharacter) {
  const std::u32string All = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?=\"-:;(/!";
  Type(All);
  std::string Expected;
  for (char32_t c : All) {
    uint32_t Word = MorseTable[MorseIndex(c)];
    if (!Expected.empty()) Expected += " ";
    for (; Word & 0xF; Word >>= 4) Expected += (Word & 0xF) == 1 ? "." : "-";
  }
  EXPECT_EQ(Keyed(), Expected);
  EXPECT_EQ(MorseIndex(U'a'), 0);
  EXPECT_EQ(MorseIndex(U'!'), 46);
}
}  // namespace
