// Fuzz target: any bytes as the options file, read as the program reads it. No input may crash
// or hang the reader; the text written from what was read must read back to the same text, and
// every value must survive the typed readers and the two-way operations (a refused extended number
// is a conversion error).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInputFile.h"
#include "frame/Msg.h"
#include "numeric/DParser.h"
#include "numeric/Functions.h"
#include "options/DIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Started = (RegisterStandardFunctions(), true);
  if (!Started) return 0;
  const std::string& InputFile = WriteFuzzInput(Data, Size, "Lintavo.ini");
  {
    TDIniFile File(InputFile);
    const std::string Text = File.FileText();
    TDIniFile Copy("");
    Copy.AddText(Text);
    if (Copy.FileText() != Text) std::abort();
    for (int32_t S = 0; S < File.SectionCount(); ++S) {
      // The list and enumeration operations read counts and names that may be damaged.
      const std::string SectionName = File.Section(S).Name;
      std::vector<std::string> Lines;
      File.RWStrings(SectionName, Lines, false);
      File.RWFileNames(SectionName, "", Lines, false);
      uint8_t State = 0;
      File.RWEnum(SectionName, WindowStateInfo, State, false);
      for (const TStringPair& Key : File.Section(S).Keys) {
        const std::string& Section = File.Section(S).Name;
        TIniPoint Point;
        File.RWPoint(Section, Key.Name, Point, false);
        File.ReadNum(Section, Key.Name, int32_t(0));
        File.ReadNum(Section, Key.Name, int64_t(0));
        File.ReadBool(Section, Key.Name, false);
        File.ReadDateTime(Section, Key.Name, 0);
        File.ReadTime(Section, Key.Name, 0);
        try {
          File.ReadNum(Section, Key.Name, 0.0L);
        } catch (const EConvertError&) {
        }
      }
    }
    if (!File.FileSaved()) std::abort();  // reading never counts as a change
  }
  MessageHistory.clear();  // the reports of one input are not kept for the next
  return 0;
}
