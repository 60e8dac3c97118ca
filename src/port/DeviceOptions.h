#pragma once
// The port device the user chose, kept as "Device" in section "Options", and the parts of the
// simulated bench, kept in section "Bench".

#include <functional>
#include <string>
#include <vector>

#include "options/DIniFile.h"

// Loads or stores the device choice and the bench's parts. Stored values that the bench cannot
// use (not numbers, or beyond what its parts can be) are reported and leave the parts as they
// were.
void RWPortOptions(TDIniFile& Ini, bool Save);
// Sets one part of the bench by its key in section "Bench" ("GetR.R", "Probe.Ring", "In8.Byte")
// from a number text ("." decimal separator); false, with Error, for a key that names no part or
// a value the part cannot have.
struct TBenchParts;
bool SetBenchPart(TBenchParts& Parts, const std::string& Key, const std::string& Text, std::string& Error);
// The keys SetBenchPart knows, in the order of the file.
std::vector<std::string> BenchPartKeys();
// The handler for MainIni.
TRWOptions PortOptionsHandler();
// Runs after the options were loaded again (the file was changed outside); the program opens a
// newly stored device and wires the bench anew (ReloadPortDevice). Returns the previous one.
std::function<void()> SetPortOptionsLoaded(std::function<void()> Loaded);
