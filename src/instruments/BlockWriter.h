#pragma once
// Lines formatted straight into a block of a megabyte that goes to the file whole, so that a long
// recording is written at the disk's pace and not a line at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/File.h"

class TBlockWriter {
public:
  static constexpr size_t BlockSize = size_t(1) << 20;
  static constexpr size_t MaxLine = 256;  // what one line may take at most

  explicit TBlockWriter(TFile& File) : FFile(File), FBlock(BlockSize + MaxLine) {}
  // Where the next line goes; it may take up to MaxLine bytes.
  char* Room() { return FBlock.data() + FUsed; }
  // The line ends at End; a full block is written. False once writing failed (already reported).
  bool Take(const char* End) {
    FUsed = size_t(End - FBlock.data());
    return FUsed < BlockSize || Flush();
  }
  bool Flush() {
    const bool Written = FFile.BlockWrite(FBlock.data(), int64_t(FUsed));
    FUsed = 0;
    return Written;
  }

private:
  TFile& FFile;
  std::vector<char> FBlock;
  size_t FUsed = 0;
};
