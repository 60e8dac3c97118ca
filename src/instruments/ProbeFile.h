#pragma once
// Probe recording files: a short text header, then the records, either raw (the binary form,
// the one that is read back) or as one text line per record (".txt", for spreadsheets). A third
// form, ".vcd", is a Value Change Dump for waveform viewers.

#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Told now and then how much of a long save or open is done (0 to 1); false cancels it. A
// cancelled save leaves the file as it was, a cancelled open the records in memory.
using TProbeProgress = std::function<bool(double Done)>;

// The form a file name asks for, by its extension in lower case.
enum TProbeFileForm { pfBinary, pfText, pfValueChangeDump };
TProbeFileForm ProbeFileForm(const std::string& FileName);

// The general float format with 6 significant digits: fixed from 0.00001 up to below 1000000,
// else a mantissa, "E" and the exponent without "+" or leading zeros.
std::string FormatGeneral6(double Value, const std::string& DecimalSeparator);
// The same into Out, which has room for General6Room bytes and the separator; returns its end.
inline constexpr size_t General6Room = 24;
char* WriteGeneral6(char* Out, double Value, std::string_view DecimalSeparator);

// Seconds of record Index after record 0.
double ProbeSeconds(int32_t Index);

// Seconds of record Index after record 0, with 6 significant digits ("0.0015", "3E-6").
std::string FormatProbeTime(int32_t Index, const std::string& DecimalSeparator);

// Writes the records of the store; false when the file could not be written (already reported)
// or the save was cancelled.
bool SaveProbeFile(const std::string& FileName, const TProbeProgress& Progress = {});
// Replaces the store by the records of a binary file; on any failure the store stays as it was.
// A "DataCount" that number entry refuses raises EConvertError. A count beyond what a cut file
// holds is bounded by it, with a warning. False, reported, when the file could not be opened,
// holds neither a count nor a "[Data]" line (no recording at all), holds more bytes after its
// header than its records take (another form, such as a text export), or is too large for memory.
// False, unreported, when cancelled.
bool LoadProbeFile(const std::string& FileName, const TProbeProgress& Progress = {});

// The records of a save or open between two questions to its progress, and the question: true
// when the work goes on after Done of Total records.
inline constexpr int32_t ProbeProgressRecords = 65536;
bool ProgressGoesOn(const TProbeProgress& Progress, int64_t Done, int64_t Total);
// Ends a cancelled save: the copy written so far goes, the file stays as it was. False.
class TFile;
bool CancelSave(TFile& File, const std::string& FileName);
