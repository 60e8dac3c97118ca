// Fuzz target: any bytes as a probe recording file, opened as the program opens one. No input
// may crash, hang, read beyond the file or claim records the file does not hold.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInputFile.h"
#include "services/Msg.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"
#include "numeric/DParser.h"
#include "numeric/Functions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Started = (RegisterStandardFunctions(), true);
  if (!Started) return 0;
  const std::string& InputFile = WriteFuzzInput(Data, Size, "input.dat");
  const int32_t HeldCount = ProbeRecordCount;
  bool Loaded = false;
  try {
    Loaded = LoadProbeFile(InputFile);
  } catch (const EConvertError&) {
  }
  if (!Loaded && ProbeRecordCount != HeldCount) std::abort();  // a file not read keeps the recording held
  if (Loaded && (ProbeRecordCount < 0 || size_t(ProbeRecordCount) * sizeof(TStat) > Size)) std::abort();
  if (ProbeRecords.size() != size_t(ProbeRecordCount)) std::abort();
  MessageHistory.clear();  // the reports of one input are not kept for the next
  return 0;
}
