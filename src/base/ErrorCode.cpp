#include "base/ErrorCode.h"

#include <cstring>

std::string ErrorCodeToText(int Code) {
  char Buffer[256];
  // The GNU strerror_r returns the text, which may or may not live in Buffer.
  std::string Text = strerror_r(Code, Buffer, sizeof Buffer);
  // At most 260 characters, without surrounding blanks, tabs, line ends or NULs.
  Text = Text.substr(0, 260);
  const char* Trim = " \t\r\n";
  const size_t First = Text.find_first_not_of(std::string(Trim) + '\0');
  const size_t Last = Text.find_last_not_of(std::string(Trim) + '\0');
  Text = First == std::string::npos ? std::string() : Text.substr(First, Last - First + 1);
  return "Error Code " + std::to_string(Code) + " - " + Text;
}
