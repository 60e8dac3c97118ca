#pragma once
// For fuzz targets that read files: the input bytes written to a file of the given name in a
// private folder made once per process, ready to be opened as the program opens its files.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline const std::string& WriteFuzzInput(const uint8_t* Data, size_t Size, const char* FileName) {
  static const std::string Name = [FileName] {
    char Pattern[] = "/tmp/lintavo-fuzz-XXXXXX";
    if (!mkdtemp(Pattern)) std::abort();
    return std::string(Pattern) + "/" + FileName;
  }();
  FILE* Out = std::fopen(Name.c_str(), "wb");
  if (!Out || std::fwrite(Data, 1, Size, Out) != Size || std::fclose(Out) != 0) std::abort();
  return Name;
}
