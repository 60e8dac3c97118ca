#pragma once
// The options file: sections of key lines held in memory in file order, read lazily on first
// use and written back as a whole. Names compare exactly (case-sensitive, nothing trimmed);
// duplicate sections and keys are kept, lookups find the first one, all are written back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

class TDIniFile : public TDFile {
public:
  explicit TDIniFile(const std::string& Name);
  ~TDIniFile() override;
  TDIniFile(const TDIniFile&) = delete;
  TDIniFile& operator=(const TDIniFile&) = delete;

  bool FileSaved() const { return FFileSaved; }
  int32_t SectionCount();
  const TIniSection& Section(int32_t Index);

  bool LoadFromFile(const std::string& Name);
  bool SaveToFile(const std::string& Name);
  bool Save() { return SaveToFile(FFileName); }
  // Load: empties the model, then every handler loads. Save: every handler stores, then Save.
  void RWAll(bool Save) override;
  std::vector<TRWHandler> RWList;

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

  // The whole file as it is written (without the byte-order mark), and the model from a text.
  std::string FileText();
  void AddText(const std::string& Text);

private:
  void EnsureLoaded();
  // The stored value, or false when the key is missing.
  bool FindValue(const std::string& Section, const std::string& Key, std::string& Value);
  // The stored value, or false when the key is missing or its value empty.
  bool StoredText(const std::string& Section, const std::string& Key, std::string& Text);

  bool FInMemory = false;
  bool FFileSaved = false;
  std::vector<TIniSection> FSections;
};
