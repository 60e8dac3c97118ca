#pragma once
// A handler installed for the life of a scope: Set (a routine that installs a handler and returns
// the previous one) takes Handler now and the previous one back at the end, also when a test
// fails half-way.

#include <type_traits>
#include <utility>

template <typename THandler>
class THookScope {
public:
  THookScope(THandler (*Set)(THandler), std::type_identity_t<THandler> Handler)
      : FSet(Set), FPrevious(Set(std::move(Handler))) {}
  ~THookScope() { FSet(std::move(FPrevious)); }
  THookScope(const THookScope&) = delete;
  THookScope& operator=(const THookScope&) = delete;

private:
  THandler (*FSet)(THandler);
  THandler FPrevious;
};
