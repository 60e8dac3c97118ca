#pragma once
// The recording as a Value Change Dump (IEEE 1364), which waveform viewers open: one 1-bit wire
// per input line, times relative to the first record.

#include <string>

// False when the file could not be written (already reported).
bool SaveProbeVcd(const std::string& FileName);
