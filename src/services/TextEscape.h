#pragma once
// Backslash escapes that put any text on one line: the log writes its messages this way, the
// options file its multi-line values. Control characters and "\" become escapes ("\n", "\t",
// "\\", "\001"), the C1 controls and the line and paragraph separators too ("\205",
// "\u2028"); without KeepNonAscii every character from 128 up does ("\351" below 256, "\u20AC"
// above), so the result is plain ASCII. UnescapeText reads every form EscapeText writes,
// and the usual C forms besides ("\x41", "\"", "\?").

#include <string>
#include <string_view>

// One character is one UTF-16 unit.
std::u16string EscapeText(std::u16string_view Text, bool KeepNonAscii);
std::u16string UnescapeText(std::u16string_view Text);

// UTF-8 text. Kept non-ASCII bytes pass as they stand, so a text that is not valid UTF-8 (a file
// name, say) keeps its bytes; escaped, such bytes become U+FFFD.
std::string EscapeText(std::string_view Text, bool KeepNonAscii);
std::string UnescapeText(std::string_view Text);
// Valid UTF-8 only: every byte that begins no valid sequence becomes "\xFF" (its hexadecimal
// value). For texts that are only read, such as the log: UnescapeText gives a character back,
// not the byte.
std::string EscapeInvalidUtf8(std::string_view Text);
