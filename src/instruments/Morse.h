#pragma once
// The Morse keyer: typed characters keyed on DTR, a dot 150 ms and a dash 450 ms on, each
// element followed by 300 ms off. Between two characters the line stays off three times that
// gap, and a space keys a word gap of seven times it, so that the receiver can tell them apart.

#include <cstdint>
#include <string>

inline constexpr int MorseCodeCount = 47;
// Elements in 4-bit groups, the first in the lowest bits: 1 dot, 2 dash, 0 end.
extern const uint32_t MorseTable[MorseCodeCount];

inline constexpr uint32_t MorseDotMs = 150;
inline constexpr uint32_t MorseDashMs = 450;
inline constexpr uint32_t MorseGapMs = 300;
inline constexpr uint32_t MorseLetterGapMs = 3 * MorseGapMs;
inline constexpr uint32_t MorseWordGapMs = 7 * MorseGapMs;

// The table index of a character, small letters as capitals; -1 for characters not keyed.
int MorseIndex(char32_t Character);

// What the keyer needs of its window between elements.
class TMorseWindow {
public:
  virtual ~TMorseWindow() = default;
  // The lines changed: show them and let the window handle its messages (a key typed there
  // comes back to the keyer and waits its turn).
  virtual void LinesChanged() = 0;
};

// Keys the characters typed, one after the other, with the gaps between them measured from the
// end of the last element keyed.
class TMorseKeyer {
public:
  // Keys Character and whatever is typed meanwhile. Called again while keying (from the window's
  // message handling), it only queues the character. Characters not in the table are ignored.
  void Type(char32_t Character, TMorseWindow& Window);
  bool Keying() const { return FKeying; }
  // Drops the characters still queued; the one being keyed ends as it is.
  void DropQueued() { FQueue.clear(); }

private:
  // Keeps the line off until it has been off for Ms since the last element.
  void KeepLineOff(uint32_t Ms) const;
  void KeyCode(uint32_t Code, TMorseWindow& Window);
  void SwitchDtr(uint8_t On, TMorseWindow& Window);

  std::u32string FQueue;
  bool FKeying = false;
  bool FKeyedBefore = false;
  int64_t FLineOffSinceNs = 0;
};
