#pragma once
// The process-wide table of named operations that number entry calls: operators, constants and
// functions. Values are lists of extended-precision numbers.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

using TVector = std::vector<long double>;
using TOperation = void (*)(std::span<const TVector> Args, TVector& Result);

struct TFunction {
  std::string Name;
  std::string Group;
  int32_t ArgCount = 0;  // 0..3 fixed, -1 any number
  TOperation Address = nullptr;
  std::string Description;
  uint32_t Key = 0;
  std::string UpperName;
};

// 10240 slots keyed by h = h * 31 + code over the upper-cased name; one entry a slot.
class THashTable {
public:
  static constexpr uint32_t SlotCount = 10240;
  static uint32_t KeyOf(const std::string& UpperName);
  void Put(TFunction Entry);
  const TFunction* Get(const std::string& Name) const;
  size_t Count() const;

private:
  std::vector<std::unique_ptr<TFunction>> FSlots = std::vector<std::unique_ptr<TFunction>>(SlotCount);
};

extern THashTable FunctionRegistry;

void RegisterFunction(const std::string& Group, const std::string& Name, TOperation Operation,
                      const std::string& Description, int32_t ArgCount);
// The entry if the name exists and the counts fit (either is -1, or both are equal).
const TFunction* FindFunction(const std::string& Name, int32_t ArgCount);
// Calls the entry that takes Args; an empty value when there is none.
TVector CallFunction(const std::string& Name, std::span<const TVector> Args);

// The variable "x" of expressions; nothing in the program sets it.
extern TVector XVariable;

class EInvalidArgumentCount : public std::runtime_error {
public:
  EInvalidArgumentCount() : std::runtime_error("Invalid number of function arguments.") {}
};

// The expression tree that the reader builds.
struct TNode {
  std::string UnitName;
  std::string Operation;  // "Number" for a number node, else the name to call
  long double Num = 0;
  std::vector<std::unique_ptr<TNode>> Args;  // a null child is an absent operand
};

TVector EvaluateNode(const TNode* Node);
