#include "instruments/Morse.h"

#include "port/Clock.h"
#include "port/RS232.h"

namespace {
// A code from its dots and dashes, the first element in the lowest bits.
constexpr uint32_t Code(const char* Elements) {
  uint32_t Word = 0;
  for (int i = 0; Elements[i]; ++i) Word |= uint32_t(Elements[i] == '.' ? 1 : 2) << (4 * i);
  return Word;
}

constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?=\"-:;(/!";
static_assert(sizeof Characters - 1 == MorseCodeCount);

void SwitchDtr(uint8_t On, TMorseWindow& Window) {
  LineState.DTR = On;
  WriteOutputLines();
  Window.LinesChanged();
}
}  // namespace

const uint32_t MorseTable[MorseCodeCount] = {
    Code(".-"),     Code("-..."),   Code("-.-."),   Code("-.."),    Code("."),       Code("..-."),   Code("--."),
    Code("...."),   Code(".."),     Code(".---"),   Code("-.-"),    Code(".-.."),    Code("--"),     Code("-."),
    Code("---"),    Code(".--."),   Code("--.-"),   Code(".-."),    Code("..."),     Code("-"),      Code("..-"),
    Code("...-"),   Code(".--"),    Code("-..-"),   Code("-.--"),   Code("--.."),    Code("-----"),  Code(".----"),
    Code("..---"),  Code("...--"),  Code("....-"),  Code("....."),  Code("-...."),   Code("--..."),  Code("---.."),
    Code("----."),  Code("......"), Code("--..--"), Code("..--.."), Code("--...--"), Code(".-..-."), Code("-....-"),
    Code("---..."), Code("-.-.-."), Code("-.--.-"), Code("-..-."),  Code("--..-"),
};

int MorseIndex(char32_t Character) {
  if (Character >= U'a' && Character <= U'z') Character -= U'a' - U'A';
  for (int i = 0; i < MorseCodeCount; ++i)
    if (char32_t(static_cast<unsigned char>(Characters[i])) == Character) return i;
  return -1;
}

bool KeyMorseCharacter(char32_t Character, TMorseWindow& Window) {
  const int Index = MorseIndex(Character);
  if (Index < 0) return false;
  uint32_t Word = MorseTable[Index];
  for (int Element = 0; Element < 15 && (Word & 0xF) != 0; ++Element, Word >>= 4) {
    const uint32_t Kind = Word & 0xF;
    if (Kind != 1 && Kind != 2) continue;  // not an element: skipped without keying or gap
    SwitchDtr(1, Window);
    SleepMs(Kind == 1 ? MorseDotMs : MorseDashMs);
    SwitchDtr(0, Window);
    BusyWaitMs(MorseGapMs);
  }
  return true;
}
