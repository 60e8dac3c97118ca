#include "frame/ErrorCode.h"

#include <cstring>

std::string ErrorCodeToText(int Code) {
  char Buffer[256];
  // The GNU strerror_r returns the text, which may or may not live in Buffer.
  const char* Text = strerror_r(Code, Buffer, sizeof Buffer);
  return "Error Code " + std::to_string(Code) + " - " + Text;
}
