#pragma once
// UTF-8 and UTF-16 conversions that accept any bytes: what is not valid becomes U+FFFD.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);
// True when Text is UTF-8 through and through (no stray bytes, no overlong or surrogate forms).
bool IsValidUtf8(std::string_view Text);
