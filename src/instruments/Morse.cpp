/*
 * Builds the Morse table at compile time and keys typed characters on DTR. Type queues each
 * character and, unless already keying, drains the queue in order: a space waits a word gap, any
 * other character in the table waits a letter gap and then has its elements keyed. SwitchDtr
 * records when the line went off, so KeepLineOff counts each gap from that moment. LinesChanged
 * may call Type again, and that inner call only queues.
 */
#include "instruments/Morse.h"

#include "clock/Clock.h"
#include "port/RS232.h"

namespace {
// A code from its dots and dashes, the first element in the lowest bits.
constexpr uint32_t Code(const char* Elements) {
  uint32_t Word = 0;
  // Each element takes four bits, a dot 1 and a dash 2: ".-" gives 1 | 2 << 4 = 0x21.
  for (int i = 0; Elements[i]; ++i) Word |= uint32_t(Elements[i] == '.' ? 1 : 2) << (4 * i);
  return Word;
}

constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?=\"-:;(/!";
// Keeps MorseTable's indices in step with Characters, so the index MorseIndex finds picks the
// right code.
static_assert(sizeof Characters - 1 == MorseCodeCount);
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

void TMorseKeyer::Type(char32_t Character, TMorseWindow& Window) {
  FQueue.push_back(Character);
  if (FKeying) return;  // typed during a character: keyed after it, in order
  FKeying = true;
  // The destructor clears FKeying even when keying ends in an exception, so a later Type still
  // keys.
  struct TDone {
    bool& Keying;
    ~TDone() { Keying = false; }
  } Done{FKeying};
  while (!FQueue.empty()) {
    const char32_t Next = FQueue.front();
    // The character leaves the queue before it is keyed, so a call to Type from LinesChanged
    // appends behind the rest.
    FQueue.erase(0, 1);
    if (Next == U' ') {
      KeepLineOff(MorseWordGapMs);
    } else if (const int Index = MorseIndex(Next); Index >= 0) {
      KeepLineOff(MorseLetterGapMs);
      KeyCode(MorseTable[Index], Window);
    }
  }
}

void TMorseKeyer::KeepLineOff(uint32_t Ms) const {
  // Before the first element there is no gap to keep.
  if (!FKeyedBefore) return;
  // The clock's present time, not a counter reading: the gap is counted from the very switch.
  const int64_t RemainingNs = int64_t(Ms) * 1000000 - (ClockNanoseconds() - FLineOffSinceNs);
  // Rounded up to whole milliseconds: 900 ms asked and 250.0000001 ms past leaves 649.9999999 ms,
  // so it sleeps 650.
  if (RemainingNs > 0) SleepMs(static_cast<uint32_t>((RemainingNs + 999999) / 1000000));
}

void TMorseKeyer::KeyCode(uint32_t Code, TMorseWindow& Window) {
  for (int Element = 0; Element < 15 && (Code & 0xF) != 0; ++Element, Code >>= 4) {
    const uint32_t Kind = Code & 0xF;
    if (Kind != 1 && Kind != 2) continue;  // not an element: skipped without keying or gap
    SwitchDtr(1, Window);
    SleepMs(Kind == 1 ? MorseDotMs : MorseDashMs);
    SwitchDtr(0, Window);
    // This wait counts toward the next letter gap, which KeepLineOff measures from the same
    // switch: only 600 ms more follow.
    BusyWaitMs(MorseGapMs);
  }
}

void TMorseKeyer::SwitchDtr(uint8_t On, TMorseWindow& Window) {
  LineState.DTR = On;
  WriteOutputLines();
  if (!On) {
    // Read after the write, so the gap starts at the switch itself.
    FLineOffSinceNs = ClockNanoseconds();
    FKeyedBefore = true;
  }
  Window.LinesChanged();
}
