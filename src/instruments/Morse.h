#pragma once
// The Morse keyer: a typed character keyed on DTR, a dot 150 ms and a dash 450 ms on, each
// element followed by 300 ms off.

#include <cstdint>

inline constexpr int MorseCodeCount = 47;
// Elements in 4-bit groups, the first in the lowest bits: 1 dot, 2 dash, 0 end.
extern const uint32_t MorseTable[MorseCodeCount];

inline constexpr uint32_t MorseDotMs = 150;
inline constexpr uint32_t MorseDashMs = 450;
inline constexpr uint32_t MorseGapMs = 300;

// The table index of a character, small letters as capitals; -1 for characters not keyed.
int MorseIndex(char32_t Character);

// What the keyer needs of its window between elements.
class TMorseWindow {
public:
  virtual ~TMorseWindow() = default;
  // The lines changed: show them and let the window handle its messages.
  virtual void LinesChanged() = 0;
};

// Keys one character; false when it is not in the table (nothing is keyed then).
bool KeyMorseCharacter(char32_t Character, TMorseWindow& Window);
