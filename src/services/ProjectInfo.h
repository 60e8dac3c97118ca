#pragma once
// The program's version record: values fixed by the build (the project version and names of
// CMakeLists.txt), read by key.

#include <string>

enum TProjectInfoName {
  piFileVersion, piFileDescription, piCompanyName, piInternalName, piLegalCopyright, piLegalTrademarks,
  piOriginalFilename, piProductName, piProductVersion, piAuthor, piEMail, piRelease, piWeb
};
inline constexpr int ProjectInfoCount = 13;

// The key of a value: the enumeration name without "pi" ("FileVersion", "Web").
const std::string& ProjectInfoKey(TProjectInfoName Name);
const std::string& ProjectInfo(TProjectInfoName Name);
