/*
 * Fills the registry group by group; a later entry replaces any earlier one in the same slot, so
 * the order of these calls matters.
 */
#include "numeric/Functions.h"

void RegisterStandardFunctions() {
  RegisterArithmeticFunctions();
  RegisterLogicFunctions();
  RegisterTrigonometricFunctions();
  RegisterStatisticalFunctions();
  RegisterPhysicalFunctions();
  RegisterChessFunctions();
}

void RegisterGroup(const std::string& Group, std::initializer_list<TCatalogueEntry> Entries) {
  for (const TCatalogueEntry& Entry : Entries) {
    // An empty article leaves the hint alone as the description.
    const std::string Description = *Entry.Article ? FunctionDescription(Entry.Article, Entry.Hint) : Entry.Hint;
    RegisterFunction(Group, Entry.Name, Entry.Operation, Description, Entry.ArgCount);
  }
}
