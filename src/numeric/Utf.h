#pragma once
// UTF-8 and UTF-16 conversions that accept any bytes: what is not valid becomes U+FFFD.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view Text);
// The character of the UTF-8 sequence at Pos and its length in bytes; false (length 1) for a
// byte that begins no valid sequence (overlong forms and surrogates are not valid).
bool DecodeUtf8(std::string_view Text, size_t Pos, char32_t& Character, size_t& Length);
std::string Utf16ToUtf8(std::u16string_view Text);
// True when Text is UTF-8 through and through (no stray bytes, no overlong or surrogate forms).
bool IsValidUtf8(std::string_view Text);
