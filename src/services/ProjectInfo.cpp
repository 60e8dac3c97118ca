/*
 * Gives the version record as key names and values, each held in a function-local static array
 * indexed by TProjectInfoName. The values are built once, on the first call of ProjectInfo, from
 * build constants, and empty company and internal names then get fallbacks.
 */
#include "services/ProjectInfo.h"

#include <array>

#include "services/ProjectConstants.h"

const std::string& ProjectInfoKey(TProjectInfoName Name) {
  // Entries follow the order of TProjectInfoName, since Keys[Name] indexes by it.
  static const std::array<std::string, ProjectInfoCount> Keys = {
      "FileVersion",      "FileDescription", "CompanyName",    "InternalName", "LegalCopyright",
      "LegalTrademarks",  "OriginalFilename", "ProductName",   "ProductVersion", "Author",
      "EMail",            "Release",         "Web"};
  return Keys[Name];
}

namespace {
std::array<std::string, ProjectInfoCount> ReadProjectInfo() {
  std::array<std::string, ProjectInfoCount> Values;
  Values[piFileVersion] = LINTAVO_VERSION;
  Values[piProductVersion] = LINTAVO_VERSION;
  Values[piFileDescription] = LINTAVO_DESCRIPTION;
  Values[piCompanyName] = LINTAVO_COMPANY;
  Values[piInternalName] = LINTAVO_INTERNAL_NAME;
  Values[piProductName] = LINTAVO_INTERNAL_NAME;
  Values[piOriginalFilename] = "lintavo";
  // Built before the fallbacks below, so it uses the company constant as given, even when empty.
  Values[piLegalCopyright] = "Copyright " + Values[piCompanyName];
  Values[piRelease] = LINTAVO_RELEASE;
  Values[piWeb] = LINTAVO_WEB;
  // The fallbacks of an incomplete record.
  if (Values[piCompanyName].empty()) Values[piCompanyName] = "Morbek";
  if (Values[piInternalName].empty()) Values[piInternalName] = "lintavo";
  return Values;
}
}  // namespace

const std::string& ProjectInfo(TProjectInfoName Name) {
  // Filled on the first call only; every later call returns references into this same array.
  static const std::array<std::string, ProjectInfoCount> Values = ReadProjectInfo();
  return Values[Name];
}
