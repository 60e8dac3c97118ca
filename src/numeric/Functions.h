#pragma once
// The catalogue of number entry: constants, arithmetic, comparisons, logic, trigonometry,
// statistics, physics and chess ratings.

#include <initializer_list>
#include <string>

#include "numeric/FunctionRegistry.h"

// Fills FunctionRegistry; runs once at start, before any number is read.
void RegisterStandardFunctions();

// The groups, registered in this order.
void RegisterArithmeticFunctions();
void RegisterLogicFunctions();
void RegisterTrigonometricFunctions();
void RegisterStatisticalFunctions();
void RegisterPhysicalFunctions();
void RegisterChessFunctions();

// A description: the argument hint, if any, and the encyclopedia article on the function.
inline std::string FunctionDescription(const std::string& Article, const std::string& Hint = {}) {
  return (Hint.empty() ? "" : Hint + " ") + "https://en.wikipedia.org/wiki/" + Article;
}

struct TCatalogueEntry {
  const char* Name;
  TOperation Operation;
  int32_t ArgCount;
  const char* Article;  // empty: the hint alone is the description
  const char* Hint = "";
};
void RegisterGroup(const std::string& Group, std::initializer_list<TCatalogueEntry> Entries);
