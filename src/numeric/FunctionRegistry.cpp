/*
 * Holds the process-wide registry in a fixed table of slots indexed by a hash of the upper-cased
 * name, and evaluates expression trees against it. Put stores each entry in its slot and replaces
 * whatever was there; Get hashes the same way and then checks both key and name. EvaluateNode
 * evaluates the children first and calls each node's operation through CallFunction, which
 * FindFunction matches on the number of arguments.
 */
#include "numeric/FunctionRegistry.h"

THashTable FunctionRegistry;
TVector XVariable;

namespace {
std::string Upper(const std::string& Name) {
  std::string Result = Name;
  // Only a to z change, so names match regardless of case for ASCII letters alone.
  for (char& c : Result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Result;
}
}  // namespace

uint32_t THashTable::KeyOf(const std::string& UpperName) {
  uint32_t h = 0;
  // Unsigned overflow wraps: "PI" gives 80 * 31 + 73 = 2553, which is slot 2553.
  for (unsigned char c : UpperName) h = h * 31 + c;
  return h;
}

void THashTable::Put(TFunction Entry) {
  Entry.UpperName = Upper(Entry.Name);
  Entry.Key = KeyOf(Entry.UpperName);
  // A later name that lands in the same slot replaces the earlier entry.
  FSlots[Entry.Key % SlotCount] = std::make_unique<TFunction>(std::move(Entry));
}

const TFunction* THashTable::Get(const std::string& Name) const {
  const std::string UpperName = Upper(Name);
  const uint32_t Key = KeyOf(UpperName);
  const TFunction* Entry = FSlots[Key % SlotCount].get();
  // The key decides; the name is compared too, so that no other word reaches an entry.
  return Entry && Entry->Key == Key && Entry->UpperName == UpperName ? Entry : nullptr;
}

size_t THashTable::Count() const {
  size_t Count = 0;
  for (const auto& Slot : FSlots) Count += Slot != nullptr;
  return Count;
}

void RegisterFunction(const std::string& Group, const std::string& Name, TOperation Operation,
                      const std::string& Description, int32_t ArgCount) {
  FunctionRegistry.Put({Name, Group, ArgCount, Operation, Description, 0, {}});
}

const TFunction* FindFunction(const std::string& Name, int32_t ArgCount) {
  const TFunction* Entry = FunctionRegistry.Get(Name);
  if (!Entry) return nullptr;
  // A count of -1 on either side matches any count.
  return ArgCount == -1 || Entry->ArgCount == -1 || Entry->ArgCount == ArgCount ? Entry : nullptr;
}

TVector CallFunction(const std::string& Name, std::span<const TVector> Args) {
  TVector Result;
  const TFunction* Entry = FindFunction(Name, static_cast<int32_t>(Args.size()));
  // Unknown names, counts that do not fit and entries without an operation give an empty value,
  // not an error.
  if (!Entry || !Entry->Address) return Result;
  if (Entry->ArgCount < -1 || Entry->ArgCount > 3) throw EInvalidArgumentCount();
  Entry->Address(Args, Result);
  return Result;
}

TVector EvaluateNode(const TNode* Node) {
  // A null child is an absent operand and evaluates to an empty value.
  if (!Node) return {};
  if (Node->Operation == "Number") return {Node->Num};
  std::vector<TVector> Values;
  Values.reserve(Node->Args.size());
  for (const auto& Child : Node->Args) Values.push_back(EvaluateNode(Child.get()));
  return CallFunction(Node->Operation, Values);
}
