// Runs a fuzz target over every file of the folders or files given, without the fuzzing engine:
// the saved corpus becomes a regression test of the normal build.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  size_t Count = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> Files;
    if (fs::is_directory(argv[i]))
      for (const auto& Entry : fs::directory_iterator(argv[i])) Files.push_back(Entry.path());
    else
      Files.emplace_back(argv[i]);
    for (const fs::path& File : Files) {
      std::ifstream In(File, std::ios::binary);
      const std::vector<uint8_t> Data{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
      LLVMFuzzerTestOneInput(Data.data(), Data.size());
      ++Count;
    }
  }
  std::printf("replayed %zu inputs\n", Count);
  return Count > 0 ? 0 : 1;
}
