// Fuzz target: any bytes as the options file, read as the program reads it. No input may crash
// or hang the reader; the text written from what was read must read back to the same text, and
// every value must survive the typed readers (numbers, dates and times, the parts of the
// simulated bench, window places) and the two-way operations (a refused extended number is a
// conversion error). An input whose first byte is 0xFF stands for a line of 10 MiB made of the
// rest, one whose first byte is 0xFE for 100,000 keys made of the rest: the lengths the file
// must bear without the fuzzer writing such inputs itself.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInputFile.h"
#include "services/Msg.h"
#include "numeric/DParser.h"
#include "numeric/Functions.h"
#include "services/InputFormat.h"
#include "options/DIniFile.h"

namespace {
constexpr size_t LongLine = 10 << 20;
constexpr int ManyKeys = 100000;
// Beyond this many keys the typed readers (each a lookup through the section) are left out, so
// that a file of many keys is read and written whole without a quadratic run.
constexpr int CheckedKeys = 2000;

std::string Expanded(const uint8_t* Data, size_t Size) {
  const std::string_view Rest(reinterpret_cast<const char*>(Data) + (Size > 0 ? 1 : 0), Size > 0 ? Size - 1 : 0);
  std::string Text;
  if (Size > 0 && Data[0] == 0xFF) {
    std::string Piece;
    for (char C : Rest)
      if (C != '\r' && C != '\n') Piece += C;
    if (Piece.empty()) Piece = "x";
    Text = "[Long]\r\nKey=";
    while (Text.size() < LongLine) Text += Piece;
  } else if (Size > 0 && Data[0] == 0xFE) {
    Text = "[Many]\r\n";
    for (int Key = 0; Key < ManyKeys; ++Key) (Text += Rest) += "\r\n";
  } else {
    Text.assign(reinterpret_cast<const char*>(Data), Size);
  }
  return Text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Started = (RegisterStandardFunctions(), true);
  if (!Started) return 0;
  const std::string Input = Expanded(Data, Size);
  const std::string& InputFile = WriteFuzzInput(reinterpret_cast<const uint8_t*>(Input.data()), Input.size(), "Lintavo.ini");
  {
    TDIniFile File(InputFile);
    const std::string Text = File.FileText();
    TDIniFile Copy("");
    Copy.AddText(Text);
    if (Copy.FileText() != Text) std::abort();
    int Checked = 0;
    for (int32_t S = 0; S < File.SectionCount() && Checked < CheckedKeys; ++S) {
      // The list and enumeration operations read counts and names that may be damaged; a
      // window's place is its state and four numbers.
      const std::string SectionName = File.Section(S).Name;
      std::vector<std::string> Lines;
      File.RWStrings(SectionName, Lines, false);
      File.RWFileNames(SectionName, "", Lines, false);
      uint8_t State = 0;
      File.RWEnum(SectionName, WindowStateInfo, State, false);
      for (const char* Bound : {"Width", "Height", "Left", "Top"}) {
        int32_t Value = 0;
        File.RWNum(SectionName, Bound, Value, false);
      }
      for (size_t K = 0; K < File.Section(S).Keys.size() && Checked < CheckedKeys; ++K, ++Checked) {
        const std::string Section = File.Section(S).Name, Key = File.Section(S).Keys[K].Name;
        const std::string Value = File.Section(S).Keys[K].Value;
        TIniPoint Point;
        File.RWPoint(Section, Key, Point, false);
        File.ReadNum(Section, Key, int32_t(0));
        File.ReadNum(Section, Key, int64_t(0));
        File.ReadBool(Section, Key, false);
        File.ReadDate(Section, Key, 0);
        File.ReadDateTime(Section, Key, 0);
        File.ReadTime(Section, Key, 0);
        TimeMsFromText(Value, ifIO);
        try {
          File.ReadNum(Section, Key, 0.0L);
          // A part of the simulated bench is a double read through the extended form.
          double Part = 11.5;
          File.RWNum(Section, Key, Part, false);
          float Narrow = 1;
          File.RWNum(Section, Key, Narrow, false);
        } catch (const EConvertError&) {
        }
      }
    }
    if (!File.FileSaved()) std::abort();  // reading never counts as a change
  }
  MessageHistory.clear();  // the reports of one input are not kept for the next
  return 0;
}
