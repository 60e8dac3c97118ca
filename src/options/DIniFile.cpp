#include "options/DIniFile.h"

#include <sys/stat.h>

#include <cstdint>

#include "services/File.h"
#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "numeric/DParser.h"
#include "services/InputFormat.h"
#include "numeric/Utf.h"
#include "options/IniTextForms.h"

namespace {
bool ReadFileText(const std::string& Name, std::string& Text) {
  std::u16string Wide;
  if (!ReadStringFromFile(Name, Wide)) return false;
  Text = Utf16ToUtf8(Wide);
  return true;
}

// No write permission for anyone: the user protected the file, and even root leaves it.
bool WriteProtected(const std::string& Name) {
  struct stat Info;
  return stat(Name.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && (Info.st_mode & 0222) == 0;
}

// The file holds one key per line: a line break in a name or a value would start a new key or
// section when the file is read again, and every later key would land there. Each break (CR LF,
// a lone CR or a lone LF) becomes a blank instead; every other character is kept.
std::string OnOneLine(const std::string& Text) {
  if (Text.find_first_of("\r\n") == std::string::npos) return Text;
  std::string Line;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Line += Text[I] == '\r' || Text[I] == '\n' ? ' ' : Text[I];
  }
  return Line;
}
}  // namespace

TDIniFile::TDIniFile(const std::string& Name) {
  Open(Name);
  FFileSaved = true;
  // Watched from the start, so that a change by another program in the first minute is offered
  // too instead of being overwritten by the first periodic save.
  Watch();
}

TDIniFile::~TDIniFile() {
  if (FFileSaved || FFileName.empty()) return;
  // Saved without asking the handlers: they stored their values when they were unregistered. A
  // change by another program that was not answered is kept: only this run's changes go into it.
  if (Save()) return;
  if (FUnreadable)
    ReportWarning("The options file %1 could not be read, so it was left as it is: the settings of this run are not saved.",
                  {FFileName});
  else if (WriteProtected(FFileName))
    ReportWarning("The options file %1 is write-protected, so it was left as it is: the settings of this run are not saved.",
                  {FFileName});
}

void TDIniFile::EnsureLoaded() {
  if (!FInMemory) LoadFromFile("");
}

int32_t TDIniFile::SectionCount() {
  EnsureLoaded();
  return int32_t(FSections.size());
}

const TIniSection& TDIniFile::Section(int32_t Index) {
  EnsureLoaded();
  return FSections.at(size_t(Index));
}

bool TDIniFile::LoadFromFile(const std::string& Name) {
  if (!Name.empty()) FFileName = Name;
  FUnreadable = false;
  FFileSaved = true;
  if (FileExists(FFileName)) {
    std::string Text;
    // A file that exists but cannot be read was reported by the read, once: the run goes on with
    // the defaults instead of asking at every lookup, and never writes over the file.
    if (!ReadFileText(FFileName, Text)) {
      FUnreadable = true;
      FInMemory = true;
      MainLogAdd("The options file " + FFileName + " cannot be read: this run uses the defaults and leaves the file as it is.",
                 mlWarning);
      return false;
    }
    AddText(Text);
  }
  FInMemory = true;
  FStored = FSections;
  return true;
}

void TDIniFile::AddText(const std::string& Text) {
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find_first_of("\r\n", Start);
    if (End == std::string::npos) End = Text.size();
    const std::string Line = Text.substr(Start, End - Start);
    Start = End + (Text.compare(End, 2, "\r\n") == 0 ? 2 : 1);
    if (Line.empty()) continue;
    if (Line[0] == '[') {
      std::string Name = Line.substr(1);
      if (!Name.empty() && Name.back() == ']') Name.pop_back();
      FSections.push_back({Name, {}});
    } else if (!FSections.empty()) {
      const size_t Equals = Line.find('=');
      if (Equals == std::string::npos)
        FSections.back().Keys.push_back({Line, ""});
      else
        FSections.back().Keys.push_back({Line.substr(0, Equals), Line.substr(Equals + 1)});
    }
  }
}

std::string TDIniFile::FileText() {
  EnsureLoaded();
  std::string Text = "\r\n";
  for (size_t I = 0; I < FSections.size(); ++I) {
    if (I > 0) Text += "\r\n";
    Text += "[" + FSections[I].Name + "]\r\n";
    for (const TStringPair& Key : FSections[I].Keys) Text += Key.Name + "=" + Key.Value + "\r\n";
  }
  return Text;
}

bool TDIniFile::SaveToFile(const std::string& Name) {
  EnsureLoaded();
  const bool SameFile = Name.empty() || Name == FFileName;
  if (!SameFile) {
    FFileName = Name;
    FUnreadable = false;
  }
  FFileSaved = false;
  if (FUnreadable) return false;  // it may hold what the user could not lose
  // Write protection is the user's wish: the file is left alone (and said so once).
  if (WriteProtected(FFileName)) {
    if (!FProtectionLogged)
      MainLogAdd("The options file " + FFileName + " is write-protected: it is left as it is.", mlWarning);
    FProtectionLogged = true;
    // Nothing of this run is lost while the model still holds what was read: no word at the end.
    FFileSaved = FSections == FStored;
    return FFileSaved;
  }
  std::string Text;
  if (SameFile && ChangedOutside()) {
    if (!MergedText(Text)) return false;
  } else {
    Text = FileText();
  }
  FFileSaved = WriteStringToFile(FFileName, Utf8ToUtf16(Text), false, fcUTF8);
  if (FFileSaved) FStored = FSections;
  return FFileSaved;
}

bool TDIniFile::MergedText(std::string& Text) {
  std::string Theirs;
  if (!ReadFileText(FFileName, Theirs)) return false;
  const auto Find = [](const std::vector<TIniSection>& Sections, const std::string& Section, const std::string& Key) {
    for (const TIniSection& Listed : Sections)
      if (Listed.Name == Section) {
        for (const TStringPair& Pair : Listed.Keys)
          if (Pair.Name == Key) return &Pair;
        break;
      }
    return static_cast<const TStringPair*>(nullptr);
  };
  std::vector<TIniSection> Mine = std::move(FSections);
  FSections.clear();
  AddText(Theirs);
  for (const TIniSection& Section : Mine)
    for (const TStringPair& Key : Section.Keys)
      if (const TStringPair* Before = Find(FStored, Section.Name, Key.Name); !Before || Before->Value != Key.Value)
        WriteString(Section.Name, Key.Name, Key.Value);
  for (const TIniSection& Section : FStored)
    for (const TStringPair& Key : Section.Keys)
      if (!Find(Mine, Section.Name, Key.Name)) DeleteValue(Section.Name, Key.Name);
  Text = FileText();
  FSections = std::move(Mine);
  return true;
}

void TDIniFile::RWAll(bool Save) {
  if (!Save) {
    FreeData();
    FInMemory = false;
  }
  // A copy: a handler may register or unregister others.
  const std::vector<TRWOptions> Handlers = RWList;
  for (const TRWOptions& Handler : Handlers) Handler.Call(Save);
  if (Save) this->Save();
}

void TDIniFile::FreeData() {
  FSections.clear();
  FInMemory = true;
  FFileSaved = false;
}

void TDIniFile::AddSection(const std::string& Name) {
  EnsureLoaded();
  FSections.push_back({OnOneLine(Name), {}});
}

void TDIniFile::EmptySection(const std::string& Name) {
  if (const int32_t I = GetSectionIndex(Name); I >= 0) FSections[size_t(I)].Keys.clear();
}

void TDIniFile::DeleteSection(const std::string& Name) {
  if (const int32_t I = GetSectionIndex(Name); I >= 0) FSections.erase(FSections.begin() + I);
}

void TDIniFile::AddValue(int32_t SectionIndex, const std::string& Key) {
  EnsureLoaded();
  FSections.at(size_t(SectionIndex)).Keys.push_back({OnOneLine(Key), ""});
}

void TDIniFile::DeleteValue(const std::string& Section, const std::string& Key) {
  const int32_t S = GetSectionIndex(Section);
  if (const int32_t K = GetValueIndex(S, Key); K >= 0) {
    TKeys& Keys = FSections[size_t(S)].Keys;
    Keys.erase(Keys.begin() + K);
  }
}

int32_t TDIniFile::GetSectionIndex(const std::string& Name) {
  EnsureLoaded();
  for (size_t I = 0; I < FSections.size(); ++I)
    if (FSections[I].Name == Name) return int32_t(I);
  return -1;
}

std::string TDIniFile::GetSectionName(int32_t Index) {
  EnsureLoaded();
  if (Index < 0 || size_t(Index) >= FSections.size()) return "";
  return FSections[size_t(Index)].Name;
}

int32_t TDIniFile::GetValueIndex(int32_t SectionIndex, const std::string& Key) {
  EnsureLoaded();
  if (SectionIndex < 0 || size_t(SectionIndex) >= FSections.size()) return -1;
  const TKeys& Keys = FSections[size_t(SectionIndex)].Keys;
  for (size_t I = 0; I < Keys.size(); ++I)
    if (Keys[I].Name == Key) return int32_t(I);
  return -1;
}

std::string TDIniFile::GetKeyValue(int32_t SectionIndex, int32_t KeyIndex) {
  EnsureLoaded();
  return FSections.at(size_t(SectionIndex)).Keys.at(size_t(KeyIndex)).Value;
}

bool TDIniFile::SectionExists(const std::string& Name) { return GetSectionIndex(Name) >= 0; }

bool TDIniFile::ValueExists(const std::string& Section, const std::string& Key) {
  return GetValueIndex(GetSectionIndex(Section), Key) >= 0;
}

bool TDIniFile::FindValue(const std::string& Section, const std::string& Key, std::string& Value) {
  const int32_t S = GetSectionIndex(Section);
  const int32_t K = GetValueIndex(S, Key);
  if (K < 0) return false;
  Value = FSections[size_t(S)].Keys[size_t(K)].Value;
  return true;
}

bool TDIniFile::StoredText(const std::string& Section, const std::string& Key, std::string& Text) {
  return FindValue(Section, Key, Text) && !Text.empty();
}

std::string TDIniFile::ReadString(const std::string& Section, const std::string& Key, const std::string& Default) {
  std::string Value;
  return FindValue(Section, Key, Value) ? Value : Default;
}

void TDIniFile::WriteString(const std::string& SectionName, const std::string& KeyName, const std::string& Value) {
  const std::string Section = OnOneLine(SectionName), Key = OnOneLine(KeyName);
  int32_t S = GetSectionIndex(Section);
  if (S < 0) {
    AddSection(Section);
    S = int32_t(FSections.size()) - 1;
  }
  int32_t K = GetValueIndex(S, Key);
  if (K < 0) {
    AddValue(S, Key);
    K = FSections[size_t(S)].KeyCount() - 1;
  }
  FSections[size_t(S)].Keys[size_t(K)].Value = OnOneLine(Value);
  FFileSaved = false;
}

void TDIniFile::ReadSection(const std::string& Section, std::vector<std::string>& Items) {
  Items.clear();
  if (const int32_t S = GetSectionIndex(Section); S >= 0)
    for (const TStringPair& Key : FSections[size_t(S)].Keys) Items.push_back(Key.Name + "=" + Key.Value);
}

bool TDIniFile::ReadBool(const std::string& Section, const std::string& Key, bool Default) {
  return ReadNum(Section, Key, int32_t(Default ? 1 : 0)) != 0;
}

void TDIniFile::WriteBool(const std::string& Section, const std::string& Key, bool Value) {
  WriteString(Section, Key, Value ? "1" : "0");
}

int32_t TDIniFile::ReadNum(const std::string& Section, const std::string& Key, int32_t Default) {
  std::string Text;
  return StoredText(Section, Key, Text) ? int32_t(LenientInt64FromText(Text, INT32_MIN, INT32_MAX)) : Default;
}

int64_t TDIniFile::ReadNum(const std::string& Section, const std::string& Key, int64_t Default) {
  std::string Text;
  return StoredText(Section, Key, Text) ? LenientInt64FromText(Text, INT64_MIN, INT64_MAX) : Default;
}

long double TDIniFile::ReadNum(const std::string& Section, const std::string& Key, long double Default) {
  return NumberFromText(ReadString(Section, Key, ""), false, nullptr, -1.1e4932L, Default, 1.1e4932L);
}

void TDIniFile::WriteNum(const std::string& Section, const std::string& Key, int32_t Value) {
  WriteString(Section, Key, std::to_string(Value));
}

void TDIniFile::WriteNum(const std::string& Section, const std::string& Key, int64_t Value) {
  WriteString(Section, Key, std::to_string(Value));
}

void TDIniFile::WriteNum(const std::string& Section, const std::string& Key, long double Value) {
  WriteString(Section, Key, IniNumberText(Value));
}

namespace {
// The date readers' report about a stored value, told with the place it came from: an invalid
// date at start must say which file and key hold it.
class TStoredValueReport final : public TLogger {
public:
  TStoredValueReport(const std::string& FileName, const std::string& Section, const std::string& Key)
      : FWhere(" in '" + FileName + "', section '" + Section + "', key '" + Key + "'.") {}
  void Add(const std::string& Line, TMessageLevel) override {
    const bool Stop = !Line.empty() && Line.back() == '.';
    // No parameters: the stored text must not be taken for placeholders.
    ReportError(Line.substr(0, Line.size() - (Stop ? 1 : 0)) + FWhere);
  }
  void Add(double, const std::string& Line, TMessageLevel Level) override { Add(Line, Level); }
  TMessageLevel LoggingLevel() const override { return mlConfirmation; }
  void SetLoggingLevel(TMessageLevel) override {}

private:
  std::string FWhere;
};
}  // namespace

double TDIniFile::ReadDate(const std::string& Section, const std::string& Name, double Default) {
  std::string Text;
  if (!StoredText(Section, Name, Text)) return Default;
  TStoredValueReport Report(FFileName, Section, Name);
  return DateFromText(Text, ifIO, &Report);
}

void TDIniFile::WriteDate(const std::string& Section, const std::string& Name, double Value) {
  WriteString(Section, Name, IniDateText(Value));
}

double TDIniFile::ReadTime(const std::string& Section, const std::string& Name, double Default) {
  std::string Text;
  return StoredText(Section, Name, Text) ? TimeFromText(Text, ifIO) : Default;
}

void TDIniFile::WriteTime(const std::string& Section, const std::string& Name, double Value) {
  WriteString(Section, Name, IniTimeText(Value));
}

double TDIniFile::ReadDateTime(const std::string& Section, const std::string& Name, double Default) {
  std::string Text;
  if (!FindValue(Section, Name, Text)) return 0;
  if (Text.empty()) return Default;
  TStoredValueReport Report(FFileName, Section, Name);
  return DateTimeFromText(Text, ifIO, &Report);
}

void TDIniFile::WriteDateTime(const std::string& Section, const std::string& Name, double Value) {
  WriteString(Section, Name, IniDateTimeText(Value));
}
