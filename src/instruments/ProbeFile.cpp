#include "instruments/ProbeFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "services/File.h"
#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "instruments/BlockWriter.h"
#include "instruments/Probe.h"
#include "instruments/ProbeVcd.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"

// The records are stored as they lie in memory: the counter value little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {
const char* const HeadLines[] = {"[Head]", "Date=", "Time=", "DataCount=", "", "[Data]", ";Time [s], DCD, RI, DSR, CTS"};

char* WriteProbeTime(char* Out, int32_t Index, int Places);
int DecimalPlacesOf(int64_t Frequency);

bool WriteTextRecords(TFile& File, const TProbeProgress& Progress) {
  TBlockWriter Writer(File);
  const int Places = DecimalPlacesOf(PerformanceFrequency);
  for (int32_t i = 0; i < ProbeRecordCount; ++i) {
    if (!ProgressGoesOn(Progress, i, ProbeRecordCount)) return false;
    char* Out = WriteProbeTime(Writer.Room(), i, Places);
    for (uint8_t Level : ProbeRecords[size_t(i)].Inp) {
      *Out++ = ',';
      *Out++ = ' ';
      Out = std::to_chars(Out, Out + 3, Level).ptr;
    }
    *Out++ = '\r';
    *Out++ = '\n';
    if (!Writer.Take(Out)) return true;  // reported; Close says that the file was not written
  }
  Writer.Flush();
  return true;
}

// Raw records in blocks, so that the progress is told between them.
bool WriteRawRecords(TFile& File, const TProbeProgress& Progress) {
  for (int64_t Done = 0; Done < ProbeRecordCount; Done += ProbeProgressRecords) {
    if (!ProgressGoesOn(Progress, Done, ProbeRecordCount)) return false;
    const int64_t Bytes = std::min<int64_t>(ProbeProgressRecords, ProbeRecordCount - Done) * int64_t(sizeof(TStat));
    if (!File.BlockWrite(ProbeRecords.data() + Done, Bytes)) break;  // reported
  }
  return true;
}

// The records a file can hold from its current position on.
int32_t RecordsLeft(const TFile& File) {
  return int32_t(std::min<int64_t>(std::max<int64_t>(File.FileSize() - File.FilePos(), 0) / int64_t(sizeof(TStat)),
                                   INT32_MAX));
}

// Makes the pages of fresh memory present in one call, in huge pages where the kernel has them:
// faulting them in 4 KiB at a time costs a trap each, which on a virtual machine takes longer
// than reading the file into them. Advice only.
void Populate(void* Data, size_t Bytes) {
  const auto Page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t From = (uintptr_t(Data) + Page - 1) & ~(Page - 1), To = (uintptr_t(Data) + Bytes) & ~(Page - 1);
  if (To <= From) return;
  madvise(reinterpret_cast<void*>(From), To - From, MADV_HUGEPAGE);
  madvise(reinterpret_cast<void*>(From), To - From, MADV_POPULATE_WRITE);
}

// Makes the store Count records long, read in blocks straight into their place from the file's
// position when FromFile is set (fewer when the file ends early), else all zero. A store that
// holds enough memory, but not much more, takes the recording where it is: fresh memory costs a
// page fault every 4 KiB, which on many machines takes longer than reading the file. Fresh
// memory is taken before the store is touched, so a recording too large for memory (bad_alloc)
// leaves the store as it was. A read that Progress may cancel never takes the store's place:
// cancelled (false), the store keeps the recording it held.
bool ReadRecords(TFile& File, bool FromFile, int32_t Count, const TProbeProgress& Progress) {
  const size_t Records = size_t(Count);
  std::vector<TStat> Fresh;
  const bool InPlace = !Progress && ProbeRecords.capacity() >= Records && ProbeRecords.capacity() / 2 <= Records;
  if (!InPlace) {
    Fresh.reserve(Records);
    Populate(Fresh.data(), Records * sizeof(TStat));
  }
  std::vector<TStat>& Into = InPlace ? ProbeRecords : Fresh;
  Into.clear();
  if (InPlace) ProbeRecordCount = 0;
  constexpr size_t Block = ProbeProgressRecords;  // 768 KiB, read between two looks at Progress
  while (Into.size() < Records) {
    const size_t From = Into.size(), Take = std::min(Block, Records - From);
    if (!ProgressGoesOn(Progress, int64_t(From), int64_t(Records))) return false;
    Into.resize(From + Take);
    const int64_t Before = File.FilePos();
    if (FromFile && !File.BlockRead(Into.data() + From, int64_t(Take * sizeof(TStat)))) {
      // Cut meanwhile by another program (reported): the records read whole are the recording.
      Into.resize(From + size_t(File.FilePos() - Before) / sizeof(TStat));
      break;
    }
  }
  if (!InPlace) ProbeRecords.swap(Fresh);
  for (int64_t& Changes : ChangeCounts) Changes = 0;
  ProbeRecordCount = int32_t(ProbeRecords.size());
  return true;
}
}  // namespace

bool ProgressGoesOn(const TProbeProgress& Progress, int64_t Done, int64_t Total) {
  return !Progress || Done % ProbeProgressRecords != 0 || Progress(Total > 0 ? double(Done) / double(Total) : 1);
}

bool CancelSave(TFile& File, const std::string& FileName) {
  File.Close(false, true);
  MainLogAdd("Saving " + FileName + " cancelled", mlInformation);
  return false;
}

namespace {
// A value rounded to six significant digits: the digits (trailing zeros not counted), the decimal
// exponent of the first one, and the sign.
struct TSixDigits {
  char Digits[6];
  size_t Count;
  int Exponent;
  bool Negative;
};

void TrimZeros(TSixDigits& Six) {
  Six.Count = 6;
  while (Six.Count > 1 && Six.Digits[Six.Count - 1] == '0') --Six.Count;  // significant digits only
}

TSixDigits SixDigitsOf(double Value) {
  char Buffer[32];
  const char* End = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::scientific, 5).ptr;
  TSixDigits Six;
  Six.Negative = Buffer[0] == '-';
  const char* Mantissa = Buffer + (Six.Negative ? 1 : 0);  // "d.ddddde+XX"
  Six.Digits[0] = Mantissa[0];
  std::memcpy(Six.Digits + 1, Mantissa + 2, 5);
  const char* E = Mantissa + 7;
  Six.Exponent = 0;
  std::from_chars(E + (E[1] == '+' ? 2 : 1), End, Six.Exponent);
  TrimZeros(Six);
  return Six;
}

// The same for Ticks / 10^Places seconds straight from the integer, which is much faster than
// formatting the double. It gives what the double gives: below 10^15 ticks the double lies
// closer to the exact value than any rounding boundary that is not a tie; a tie (the rest
// exactly half a unit of the sixth digit) is left to the double, so false.
bool SixDigitsOfTicks(int64_t Ticks, int Places, TSixDigits& Six) {
  if (Ticks <= 0 || Ticks >= 1000000000000000) return false;
  int Length = 1;
  int64_t Power = 1;  // 10^(Length - 1)
  while (Power * 10 <= Ticks) {
    Power *= 10;
    ++Length;
  }
  int64_t Kept = Ticks;
  if (Length > 6) {
    const int64_t Unit = Power / 100000, Rest = Ticks % Unit;  // Unit: the sixth digit's place
    if (2 * Rest == Unit) return false;
    Kept = Ticks / Unit + (2 * Rest > Unit ? 1 : 0);
    if (Kept == 1000000) {
      Kept = 100000;
      ++Length;
    }
  } else {
    for (int Digit = Length; Digit < 6; ++Digit) Kept *= 10;
  }
  for (int Digit = 5; Digit >= 0; --Digit, Kept /= 10) Six.Digits[Digit] = char('0' + Kept % 10);
  Six.Exponent = Length - 1 - Places;
  Six.Negative = false;
  TrimZeros(Six);
  return true;
}

// Fixed from 0.00001 up to below 1000000, else a mantissa, "E" and the exponent.
char* WriteSixDigits(char* Out, const TSixDigits& Six, std::string_view DecimalSeparator) {
  const auto Put = [&Out](const char* From, size_t Count) {
    std::memcpy(Out, From, Count);
    Out += Count;
  };
  const size_t Count = Six.Count;
  const int Exponent = Six.Exponent;
  if (Six.Negative) *Out++ = '-';
  if (Exponent >= -5 && Exponent < 6) {
    if (Exponent < 0) {
      *Out++ = '0';
      Put(DecimalSeparator.data(), DecimalSeparator.size());
      Out = std::fill_n(Out, -Exponent - 1, '0');
      Put(Six.Digits, Count);
    } else {
      const size_t Whole = size_t(Exponent) + 1;
      Put(Six.Digits, std::min(Count, Whole));
      if (Count < Whole) Out = std::fill_n(Out, Whole - Count, '0');
      if (Count > Whole) {
        Put(DecimalSeparator.data(), DecimalSeparator.size());
        Put(Six.Digits + Whole, Count - Whole);
      }
    }
  } else {
    *Out++ = Six.Digits[0];
    if (Count > 1) {
      Put(DecimalSeparator.data(), DecimalSeparator.size());
      Put(Six.Digits + 1, Count - 1);
    }
    *Out++ = 'E';
    Out = std::to_chars(Out, Out + 8, Exponent).ptr;
  }
  return Out;
}

// The decimal places of a counter whose rate is a power of ten up to 10^9, else -1.
int DecimalPlacesOf(int64_t Frequency) {
  int Places = 0;
  for (int64_t Rate = 1; Rate <= 1000000000; Rate *= 10, ++Places)
    if (Rate == Frequency) return Places;
  return -1;
}

// The time column of record Index, as FormatProbeTime writes it with ".".
char* WriteProbeTime(char* Out, int32_t Index, int Places) {
  int64_t Ticks = 0;
  TSixDigits Six;
  if (Places >= 0 && !__builtin_sub_overflow(ProbeRecords[size_t(Index)].Tim, ProbeRecords[0].Tim, &Ticks) &&
      SixDigitsOfTicks(Ticks, Places, Six))
    return WriteSixDigits(Out, Six, ".");
  return WriteGeneral6(Out, ProbeSeconds(Index), ".");
}
}  // namespace

// One rounding to six digits serves both forms.
char* WriteGeneral6(char* Out, double Value, std::string_view DecimalSeparator) {
  if (Value == 0 || !std::isfinite(Value)) {
    *Out++ = '0';
    return Out;
  }
  return WriteSixDigits(Out, SixDigitsOf(Value), DecimalSeparator);
}

std::string FormatGeneral6(double Value, const std::string& DecimalSeparator) {
  std::string Text(General6Room + DecimalSeparator.size(), '\0');
  Text.resize(size_t(WriteGeneral6(Text.data(), Value, DecimalSeparator) - Text.data()));
  return Text;
}

TProbeFileForm ProbeFileForm(const std::string& FileName) {
  std::string Ext = ExtractFileExt(FileName);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  if (Ext == ".txt") return pfText;
  return Ext == ".vcd" ? pfValueChangeDump : pfBinary;
}

double ProbeSeconds(int32_t Index) {
  const long double Ticks = (long double)ProbeRecords[size_t(Index)].Tim - (long double)ProbeRecords[0].Tim;
  return double(Ticks / (long double)PerformanceFrequency);
}

std::string FormatProbeTime(int32_t Index, const std::string& DecimalSeparator) {
  return FormatGeneral6(ProbeSeconds(Index), DecimalSeparator);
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
  const bool Whole = Form == pfText ? WriteTextRecords(File, Progress) : WriteRawRecords(File, Progress);
  if (!Whole) return CancelSave(File, FileName);
  File.Truncate();
  return File.Close(true, false);
}

bool LoadProbeFile(const std::string& FileName, const TProbeProgress& Progress) {
  TFile File;
  if (!File.Open(FileName, fmReadOnly, FileFlagSequentialScan)) return false;
  std::string Line;
  int32_t HeaderCount = 0, Bound = 0;
  bool Data = false, Counted = false;
  while (!File.Eof() && File.Readln(Line)) {
    if (Line == "[Data]") {
      File.Readln(Line);  // the column comment
      // The binary form ends with its records: more bytes are another form (a text export).
      const int64_t Bytes = File.FileSize() - File.FilePos(), Promised = int64_t(HeaderCount) * int64_t(sizeof(TStat));
      if (Bytes > Promised) {
        ReportError("The file %1 cannot be opened: after its header it holds %2 bytes, not the %3 of its %4 records. "
                    "Only the binary form (.dat) is read back, not a text or Value Change Dump export.",
                    {FileName, std::to_string(Bytes), std::to_string(Promised), std::to_string(HeaderCount)});
        File.Close(true, false);
        return false;
      }
      Bound = RecordsLeft(File);
      Data = true;
      break;
    }
    const size_t Equal = Line.find('=');
    if (Equal == std::string::npos || Line.compare(0, Equal, "DataCount") != 0) continue;
    const std::string Value = Line.substr(Equal + 1, Line.find('=', Equal + 1) - Equal - 1);
    // Only the last count counts; one that no content backs would claim memory for records
    // that are not there, so it is bounded by what the file can hold.
    HeaderCount = IntegerFromText(Value, true, 0, 0, INT32_MAX, 1, nullptr);
    Bound = RecordsLeft(File);
    Counted = true;
  }
  if (!Data && !Counted) {  // a picture or any other file chosen by mistake
    ReportError("The file %1 is no probe recording: it has no %2 and no %3 line.", {FileName, "DataCount", "[Data]"});
    File.Close(true, false);
    return false;
  }
  try {
    if (!ReadRecords(File, Data, std::min(HeaderCount, Bound), Progress)) {
      File.Close(true, false);
      MainLogAdd("Opening " + FileName + " cancelled", mlInformation);
      return false;
    }
  } catch (const std::bad_alloc&) {
    ReportError("The recording %1 is too large for memory: its %2 records take %3.",
                {FileName, std::to_string(HeaderCount), FormatByteSize(0, int64_t(HeaderCount) * int64_t(sizeof(TStat)))});
    File.Close(true, false);
    return false;
  }
  if (HeaderCount > ProbeRecordCount)
    ReportWarning("The file %1 holds %2 records, not the %3 its header gives.",
                  {FileName, std::to_string(ProbeRecordCount), std::to_string(HeaderCount)});
  File.Close(true, false);
  return true;
}
