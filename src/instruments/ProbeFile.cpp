#include "instruments/ProbeFile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "services/File.h"
#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "instruments/Probe.h"
#include "instruments/ProbeVcd.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"

// The records are stored as they lie in memory: the counter value little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {
const char* const HeadLines[] = {"[Head]", "Date=", "Time=", "DataCount=", "", "[Data]", ";Time [s], DCD, RI, DSR, CTS"};

bool WriteTextRecords(TFile& File, const TProbeProgress& Progress) {
  std::string Line;
  for (int32_t i = 0; i < ProbeRecordCount; ++i) {
    if (!ProgressGoesOn(Progress, i, ProbeRecordCount)) return false;
    const TStat& Record = ProbeRecords[size_t(i)];
    Line = FormatProbeTime(i, ".");
    for (uint8_t Level : Record.Inp) {
      Line += ", ";
      if (Level < 10)
        Line += char('0' + Level);
      else
        Line += std::to_string(Level);
    }
    File.Writeln(Line);
  }
  return true;
}

// Raw records in blocks, so that the progress is told between them.
bool TransferRecords(TFile& File, bool Reading, TStat* Records, int64_t Count, const TProbeProgress& Progress) {
  for (int64_t Done = 0; Done < Count; Done += ProbeProgressRecords) {
    if (!ProgressGoesOn(Progress, Done, Count)) return false;
    const int64_t Bytes = std::min<int64_t>(ProbeProgressRecords, Count - Done) * int64_t(sizeof(TStat));
    if (!(Reading ? File.BlockRead(Records + Done, Bytes) : File.BlockWrite(Records + Done, Bytes))) break;
  }
  return true;
}

// The records a file can hold from its current position on.
int32_t RecordsLeft(const TFile& File) {
  return int32_t(std::min<int64_t>(std::max<int64_t>(File.FileSize() - File.FilePos(), 0) / int64_t(sizeof(TStat)),
                                   INT32_MAX));
}

// A recording read from a file; it replaces the store only once it is read whole.
struct TLoaded {
  std::vector<TStat> Records;
  int32_t HeaderCount = 0;
  // Sized once, for the last count: a header that repeats its count line must not zero-fill the
  // store again for each. A count that no content backs would claim memory for records that are
  // not there, so the count is bounded by what the file can hold.
  void Size(int32_t Bound) { Records.assign(size_t(std::min(HeaderCount, Bound)), TStat{}); }
};
}  // namespace

bool ProgressGoesOn(const TProbeProgress& Progress, int64_t Done, int64_t Total) {
  return !Progress || Done % ProbeProgressRecords != 0 || Progress(Total > 0 ? double(Done) / double(Total) : 1);
}

bool CancelSave(TFile& File, const std::string& FileName) {
  File.Close(false, true);
  MainLogAdd("Saving " + FileName + " cancelled", mlInformation);
  return false;
}

// One rounding to six digits serves both forms.
std::string FormatGeneral6(double Value, const std::string& DecimalSeparator) {
  if (Value == 0 || !std::isfinite(Value)) return "0";
  char Buffer[32];
  const char* End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::scientific, 5).ptr;
  const std::string_view Scientific(Buffer, size_t(End - Buffer));  // "-d.ddddde+XX"
  const size_t E = Scientific.find('e');
  const bool Negative = Scientific[0] == '-';
  char Digits[6];
  const size_t First = Negative ? 1 : 0;
  Digits[0] = Scientific[First];
  Scientific.copy(Digits + 1, 5, First + 2);
  size_t Count = 6;
  while (Count > 1 && Digits[Count - 1] == '0') --Count;  // significant digits only
  int Exponent = 0;
  std::from_chars(Buffer + E + (Scientific[E + 1] == '+' ? 2 : 1), End, Exponent);
  std::string Text = Negative ? "-" : "";
  if (Exponent >= -5 && Exponent < 6) {
    if (Exponent < 0) {
      Text += '0';
      Text += DecimalSeparator;
      Text.append(size_t(-Exponent - 1), '0');
      Text.append(Digits, Count);
    } else {
      const size_t Whole = size_t(Exponent) + 1;
      Text.append(Digits, std::min(Count, Whole));
      if (Count < Whole) Text.append(Whole - Count, '0');
      if (Count > Whole) {
        Text += DecimalSeparator;
        Text.append(Digits + Whole, Count - Whole);
      }
    }
  } else {
    Text += Digits[0];
    if (Count > 1) {
      Text += DecimalSeparator;
      Text.append(Digits + 1, Count - 1);
    }
    Text += 'E';
    Text += std::to_string(Exponent);
  }
  return Text;
}

TProbeFileForm ProbeFileForm(const std::string& FileName) {
  std::string Ext = ExtractFileExt(FileName);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  if (Ext == ".txt") return pfText;
  return Ext == ".vcd" ? pfValueChangeDump : pfBinary;
}

std::string FormatProbeTime(int32_t Index, const std::string& DecimalSeparator) {
  const long double Ticks = (long double)ProbeRecords[size_t(Index)].Tim - (long double)ProbeRecords[0].Tim;
  return FormatGeneral6(double(Ticks / (long double)PerformanceFrequency), DecimalSeparator);
}

bool SaveProbeFile(const std::string& FileName, const TProbeProgress& Progress) {
  const TProbeFileForm Form = ProbeFileForm(FileName);
  if (Form == pfValueChangeDump) return SaveProbeVcd(FileName, Progress);
  TFile File;
  if (!File.Open(FileName, fmRewrite, FileFlagSequentialScan)) return false;
  // Date and time from one rounding: a start in the last half millisecond of a day belongs to the
  // next day's 00:00:00, not to its own day's 24:00:00.
  const std::string Start = FormatDateTimeText(0, 0, ProbeStartTime);
  const size_t Blank = Start.find(' ');
  const std::string Date = Start.substr(0, Blank);
  const std::string Time = Blank == std::string::npos ? FormatTimeText(0, 0, 0) : Start.substr(Blank + 1);
  const std::string Values[] = {"", Date, Time, std::to_string(ProbeRecordCount), "", "", ""};
  for (size_t i = 0; i < std::size(HeadLines); ++i) File.Writeln(HeadLines[i] + Values[i]);
  const bool Whole = Form == pfText ? WriteTextRecords(File, Progress)
                                    : TransferRecords(File, false, ProbeRecords.data(), ProbeRecordCount, Progress);
  if (!Whole) return CancelSave(File, FileName);
  File.Truncate();
  return File.Close(true, false);
}

bool LoadProbeFile(const std::string& FileName, const TProbeProgress& Progress) {
  TFile File;
  if (!File.Open(FileName, fmReadOnly, FileFlagSequentialScan)) return false;
  TLoaded Loaded;
  std::string Line;
  int32_t Bound = 0;
  bool Sized = false, Counted = false;
  try {
    while (!File.Eof() && File.Readln(Line)) {
      if (Line == "[Data]") {
        File.Readln(Line);  // the column comment
        // The binary form ends with its records: more bytes are another form (a text export).
        const int64_t Bytes = File.FileSize() - File.FilePos(), Promised = int64_t(Loaded.HeaderCount) * int64_t(sizeof(TStat));
        if (Bytes > Promised) {
          ReportError("The file %1 cannot be opened: after its header it holds %2 bytes, not the %3 of its %4 records. "
                      "Only the binary form (.dat) is read back, not a text or Value Change Dump export.",
                      {FileName, std::to_string(Bytes), std::to_string(Promised), std::to_string(Loaded.HeaderCount)});
          File.Close(true, false);
          return false;
        }
        Loaded.Size(RecordsLeft(File));
        Sized = true;
        if (!TransferRecords(File, true, Loaded.Records.data(), int64_t(Loaded.Records.size()), Progress)) {
          File.Close(true, false);
          MainLogAdd("Opening " + FileName + " cancelled", mlInformation);
          return false;
        }
        break;
      }
      const size_t Equal = Line.find('=');
      if (Equal == std::string::npos || Line.compare(0, Equal, "DataCount") != 0) continue;
      const std::string Value = Line.substr(Equal + 1, Line.find('=', Equal + 1) - Equal - 1);
      Loaded.HeaderCount = IntegerFromText(Value, true, 0, 0, INT32_MAX, 1, nullptr);
      Bound = RecordsLeft(File);
      Counted = true;
    }
    if (!Sized) Loaded.Size(Bound);
  } catch (const std::bad_alloc&) {
    ReportError("The recording %1 is too large for memory: its %2 records take %3.",
                {FileName, std::to_string(Loaded.HeaderCount),
                 FormatByteSize(0, int64_t(Loaded.HeaderCount) * int64_t(sizeof(TStat)))});
    File.Close(true, false);
    return false;
  }
  if (!Sized && !Counted) {  // a picture or any other file chosen by mistake
    ReportError("The file %1 is no probe recording: it has no %2 and no %3 line.", {FileName, "DataCount", "[Data]"});
    File.Close(true, false);
    return false;
  }
  ClearProbeRecords();
  ProbeRecords.swap(Loaded.Records);
  ProbeRecordCount = int32_t(ProbeRecords.size());
  if (Loaded.HeaderCount > ProbeRecordCount)
    ReportWarning("The file %1 holds %2 records, not the %3 its header gives.",
                  {FileName, std::to_string(ProbeRecordCount), std::to_string(Loaded.HeaderCount)});
  File.Close(true, false);
  return true;
}
