#pragma once
// The recording as a Value Change Dump (IEEE 1364), which waveform viewers open: one 1-bit wire
// per input line, times relative to the first record.

#include <string>

#include "instruments/ProbeFile.h"

// False when the file could not be written (already reported) or the save was cancelled.
bool SaveProbeVcd(const std::string& FileName, const TProbeProgress& Progress = {});
