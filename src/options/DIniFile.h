#pragma once
// The options file: sections of key lines held in memory in file order, read lazily on first
// use and written back as a whole. Names compare exactly (case-sensitive, nothing trimmed);
// duplicate sections and keys are kept, lookups find the first one, all are written back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "options/EnumInfo.h"
#include "options/RWFile.h"

struct TStringPair {
  std::string Name;
  std::string Value;
};
using TKeys = std::vector<TStringPair>;

struct TIniSection {
  std::string Name;
  TKeys Keys;
  int32_t KeyCount() const { return int32_t(Keys.size()); }
};

// A load/store handler: called with false to load its values, with true to store them.
using TRWHandler = std::function<void(bool Save)>;
// A registered handler and the key by which UnregisterRW finds it again (its owner, usually):
// a std::function has no code address to compare.
struct TRWOptions {
  const void* Key = nullptr;
  TRWHandler Call;
};

// A point of two signed 32-bit coordinates.
struct TIniPoint {
  int32_t X = 0, Y = 0;
  bool operator==(const TIniPoint&) const = default;
};

class TDIniFile : public TDFile {
public:
  explicit TDIniFile(const std::string& Name);
  ~TDIniFile() override;
  TDIniFile(const TDIniFile&) = delete;
  TDIniFile& operator=(const TDIniFile&) = delete;

  bool FileSaved() const { return FFileSaved; }
  int32_t SectionCount();
  const TIniSection& Section(int32_t Index);

  // A file that exists but cannot be read leaves the defaults for this run, and the file is
  // then never written over (the end says so).
  bool LoadFromFile(const std::string& Name);
  // A write-protected file is left as it is. When another program changed the file and the user
  // has not answered about it, the file is read again and only the keys this run changed (those
  // that differ from what was read or last written) are written into it; the rest stays theirs.
  bool SaveToFile(const std::string& Name);
  bool Save() { return SaveToFile(FFileName); }
  // Load: empties the model, then every handler loads. Save: every handler stores, then Save.
  void RWAll(bool Save) override;
  // Registered handlers in registration order.
  std::vector<TRWOptions> RWList;
  // Appends the handler and lets it load at once; an empty handler is ignored.
  void RegisterRW(const TRWOptions& Handler);
  // Lets the handler store once more, then removes the first entry with the same key.
  void UnregisterRW(const TRWOptions& Handler);

  void FreeData();
  void AddSection(const std::string& Name);
  void EmptySection(const std::string& Name);
  void DeleteSection(const std::string& Name);
  void AddValue(int32_t SectionIndex, const std::string& Key);
  void DeleteValue(const std::string& Section, const std::string& Key);
  int32_t GetSectionIndex(const std::string& Name);
  std::string GetSectionName(int32_t Index);
  int32_t GetValueIndex(int32_t SectionIndex, const std::string& Key);
  std::string GetKeyValue(int32_t SectionIndex, int32_t KeyIndex);
  bool SectionExists(const std::string& Name);
  bool ValueExists(const std::string& Section, const std::string& Key);

  std::string ReadString(const std::string& Section, const std::string& Key, const std::string& Default);
  // A line break in the section, the key or the value is stored as a blank: the file keeps one
  // key per line whatever is written (RWMultilineString keeps breaks as escapes).
  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
  // One "Name=Value" item per key of the section.
  void ReadSection(const std::string& Section, std::vector<std::string>& Items);

  bool ReadBool(const std::string& Section, const std::string& Key, bool Default);
  void WriteBool(const std::string& Section, const std::string& Key, bool Value);
  int32_t ReadNum(const std::string& Section, const std::string& Key, int32_t Default);
  int64_t ReadNum(const std::string& Section, const std::string& Key, int64_t Default);
  // Raises EConvertError for a text that number entry refuses.
  long double ReadNum(const std::string& Section, const std::string& Key, long double Default);
  void WriteNum(const std::string& Section, const std::string& Key, int32_t Value);
  void WriteNum(const std::string& Section, const std::string& Key, int64_t Value);
  void WriteNum(const std::string& Section, const std::string& Key, long double Value);
  // Date-time values: days since 1899-12-30, the time of day as the fraction.
  double ReadDate(const std::string& Section, const std::string& Name, double Default);
  void WriteDate(const std::string& Section, const std::string& Name, double Value);
  double ReadTime(const std::string& Section, const std::string& Name, double Default);
  void WriteTime(const std::string& Section, const std::string& Name, double Value);
  // A missing key reads as 0, a key stored empty (the value 0) as the default.
  double ReadDateTime(const std::string& Section, const std::string& Name, double Default);
  void WriteDateTime(const std::string& Section, const std::string& Name, double Value);

  // Two-way value operations: with Save true the value is written; with Save false it is replaced
  // by the stored value, the current value serving as the default when nothing is stored.
  void RWBool(const std::string& Section, const std::string& Key, bool& Value, bool Save);
  // A byte-sized boolean: any non-zero byte is true; true loads as 255.
  void RWBool(const std::string& Section, const std::string& Key, uint8_t& Value, bool Save);
  // Integers up to 32 bits through the 32-bit form, keeping the low-order bits of what is read
  // (300 read into a signed byte is 44); unsigned 32-bit and 64-bit through the 64-bit form.
  void RWNum(const std::string& Section, const std::string& Key, int8_t& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, uint8_t& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, int16_t& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, uint16_t& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, int32_t& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, uint32_t& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, int64_t& Value, bool Save);
  // Floating point through the extended form; a text number entry refuses raises EConvertError.
  void RWNum(const std::string& Section, const std::string& Key, float& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, double& Value, bool Save);
  void RWNum(const std::string& Section, const std::string& Key, long double& Value, bool Save);
  void RWDate(const std::string& Section, const std::string& Key, double& Value, bool Save);
  void RWTime(const std::string& Section, const std::string& Key, double& Value, bool Save);
  void RWDateTime(const std::string& Section, const std::string& Key, double& Value, bool Save);
  void RWString(const std::string& Section, const std::string& Key, std::string& Value, bool Save);
  void RWFileName(const std::string& Section, const std::string& Key, std::string& Value, bool Save);
  // Line breaks stored as escapes; nothing stored loads as the empty text.
  void RWMultilineString(const std::string& Section, const std::string& Key, std::string& Value, bool Save);
  // "X;Y"; a text without ";" reads Y as 0.
  void RWPoint(const std::string& Section, const std::string& Key, TIniPoint& Value, bool Save);
  // Stored by enumerator name under the type's key; read by name (any letter case), or by number.
  void RWEnum(const std::string& Section, const TEnumInfo& Info, uint8_t& Value, bool Save);
  template <typename TEnum>
  void RWEnum(const std::string& Section, const TEnumInfo& Info, TEnum& Value, bool Save) {
    uint8_t Byte = uint8_t(Value);
    RWEnum(Section, Info, Byte, Save);
    Value = TEnum(Byte);
  }

  // The value-returning forms: Save writes Value and returns it; loading returns the stored value
  // or Default.
  std::string RWStringF(const std::string& Section, const std::string& Key, const std::string& Value,
                        const std::string& Default, bool Save);
  int32_t RWSGF(const std::string& Section, const std::string& Key, int32_t Value, int32_t Default, bool Save);
  bool RWBGF(const std::string& Section, const std::string& Key, bool Value, bool Default, bool Save);
  long double RWFGF(const std::string& Section, const std::string& Key, long double Value, long double Default,
                    bool Save);

  // "Count" and one key per entry, named by its index; loading replaces the list.
  void RWFileNames(const std::string& Section, const std::string& Key, std::vector<std::string>& Names, bool Save);
  // "LineCount" and "Line0", "Line1" ...; saving removes the lines beyond the count. Loading
  // replaces the list by the stored lines and leaves it alone when none are stored.
  void RWStrings(const std::string& Section, std::vector<std::string>& Lines, bool Save);

  // The whole file as it is written (without the byte-order mark), and the model from a text.
  std::string FileText();
  void AddText(const std::string& Text);

private:
  void EnsureLoaded();
  // A stored count of entries, held within what the section can hold: a damaged count never
  // makes a list of millions of empty entries.
  int32_t ReadCount(const std::string& Section, const std::string& Key, int32_t Default);
  // The stored value, or false when the key is missing.
  bool FindValue(const std::string& Section, const std::string& Key, std::string& Value);
  // The stored value, or false when the key is missing or its value empty.
  bool StoredText(const std::string& Section, const std::string& Key, std::string& Text);

  // The file's text read again, with this run's changes written into it.
  bool MergedText(std::string& Text);

  bool FInMemory = false;
  bool FFileSaved = false;
  bool FUnreadable = false;  // the file exists and could not be read: it is never written
  bool FProtectionLogged = false;
  std::vector<TIniSection> FSections;
  std::vector<TIniSection> FStored;  // the sections as last read from or written to the file
};

// The program's options file, from start-up to shut-down; null before and after.
extern TDIniFile* MainIni;

// A handler registered for the object's lifetime: it loads at creation and stores at the end.
class TRWRegistration {
public:
  TRWRegistration(TDIniFile& Ini, TRWOptions Handler) : FIni(Ini), FHandler(std::move(Handler)) {
    FIni.RegisterRW(FHandler);
  }
  ~TRWRegistration() { FIni.UnregisterRW(FHandler); }
  TRWRegistration(const TRWRegistration&) = delete;
  TRWRegistration& operator=(const TRWRegistration&) = delete;

private:
  TDIniFile& FIni;
  TRWOptions FHandler;
};
