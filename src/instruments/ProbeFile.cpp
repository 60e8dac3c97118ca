#include "instruments/ProbeFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "frame/File.h"
#include "frame/Files.h"
#include "frame/Msg.h"
#include "instruments/Probe.h"
#include "instruments/ProbeVcd.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "port/Clock.h"

// The records are stored as they lie in memory: the counter value little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {
const char* const HeadLines[] = {"[Head]", "Date=", "Time=", "DataCount=", "", "[Data]", ";Time [s], DCD, RI, DSR, CTS"};

std::string StripZeros(std::string Digits) {
  if (Digits.find('.') == std::string::npos) return Digits;
  Digits.erase(Digits.find_last_not_of('0') + 1);
  if (Digits.back() == '.') Digits.pop_back();
  return Digits;
}

// The general float format with 6 significant digits: fixed from 0.00001 up to below 1000000,
// else a mantissa, "E" and the exponent without "+" or leading zeros.
std::string FormatGeneral6(long double Value, const std::string& DecimalSeparator) {
  if (Value == 0 || !std::isfinite(Value)) return "0";
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.5Le", Value);  // rounded to 6 significant digits
  const std::string Scientific = Buffer;
  const size_t E = Scientific.find('e');
  const int Exponent = std::stoi(Scientific.substr(E + 1));
  std::string Text;
  if (Exponent >= -5 && Exponent < 6) {
    std::snprintf(Buffer, sizeof Buffer, "%.*Lf", 5 - Exponent, Value);
    Text = StripZeros(Buffer);
  } else {
    Text = StripZeros(Scientific.substr(0, E)) + "E" + std::to_string(Exponent);
  }
  if (const size_t Point = Text.find('.'); Point != std::string::npos) Text.replace(Point, 1, DecimalSeparator);
  return Text;
}

void WriteTextRecords(TFile& File) {
  std::string Line;
  for (int32_t i = 0; i < ProbeRecordCount; ++i) {
    const TStat& Record = ProbeRecords[size_t(i)];
    Line = FormatProbeTime(i, ".");
    for (uint8_t Level : Record.Inp) {
      Line += ", ";
      Line += std::to_string(Level);
    }
    File.Writeln(Line);
  }
}

// The records a file can hold from its current position on.
int32_t RecordsLeft(const TFile& File) {
  return int32_t(std::min<int64_t>(std::max<int64_t>(File.FileSize() - File.FilePos(), 0) / int64_t(sizeof(TStat)),
                                   INT32_MAX));
}

// Sizes the store for a count, bounded by what the file can hold: a count that no content backs
// would claim memory for records that are not there.
void SizeStore(int32_t HeaderCount, int32_t Bound) {
  ProbeRecordCount = std::min(HeaderCount, Bound);
  ProbeRecords.assign(size_t(ProbeRecordCount), TStat{});
}
}  // namespace

TProbeFileForm ProbeFileForm(const std::string& FileName) {
  std::string Ext = ExtractFileExt(FileName);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  if (Ext == ".txt") return pfText;
  return Ext == ".vcd" ? pfValueChangeDump : pfBinary;
}

std::string FormatProbeTime(int32_t Index, const std::string& DecimalSeparator) {
  const long double Ticks = (long double)ProbeRecords[size_t(Index)].Tim - (long double)ProbeRecords[0].Tim;
  return FormatGeneral6(Ticks / (long double)PerformanceFrequency, DecimalSeparator);
}

bool SaveProbeFile(const std::string& FileName) {
  const TProbeFileForm Form = ProbeFileForm(FileName);
  if (Form == pfValueChangeDump) return SaveProbeVcd(FileName);
  TFile File;
  if (!File.Open(FileName, fmRewrite, FileFlagSequentialScan)) return false;
  const double Day = std::floor(ProbeStartTime);
  const std::string Values[] = {"", FormatDateText(0, ProbeStartTime), FormatTimeText(0, 0, ProbeStartTime - Day),
                                std::to_string(ProbeRecordCount), "", "", ""};
  for (size_t i = 0; i < std::size(HeadLines); ++i) File.Writeln(HeadLines[i] + Values[i]);
  if (Form == pfText)
    WriteTextRecords(File);
  else
    File.BlockWrite(ProbeRecords.data(), int64_t(ProbeRecordCount) * int64_t(sizeof(TStat)));
  File.Truncate();
  return File.Close(true, false);
}

bool LoadProbeFile(const std::string& FileName) {
  ClearProbeRecords();
  TFile File;
  if (!File.Open(FileName, fmReadOnly, FileFlagSequentialScan)) return false;
  std::string Line;
  int32_t HeaderCount = 0;
  try {
    while (!File.Eof() && File.Readln(Line)) {
      if (Line == "[Data]") {
        File.Readln(Line);  // the column comment
        SizeStore(HeaderCount, RecordsLeft(File));
        File.BlockRead(ProbeRecords.data(), int64_t(ProbeRecordCount) * int64_t(sizeof(TStat)));
        break;
      }
      const size_t Equal = Line.find('=');
      if (Equal == std::string::npos || Line.compare(0, Equal, "DataCount") != 0) continue;
      const std::string Value = Line.substr(Equal + 1, Line.find('=', Equal + 1) - Equal - 1);
      HeaderCount = IntegerFromText(Value, true, 0, 0, INT32_MAX, 1, nullptr);
      SizeStore(HeaderCount, RecordsLeft(File));
    }
  } catch (...) {
    ClearProbeRecords();  // a refused count: the store stays empty
    throw;
  }
  if (HeaderCount > ProbeRecordCount)
    ReportWarning("The file %1 holds %2 records, not the %3 its header gives.",
                  {FileName, std::to_string(ProbeRecordCount), std::to_string(HeaderCount)});
  File.Close(true, false);
  return true;
}
