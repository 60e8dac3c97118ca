#pragma once
// A replaceable handler: the program installs one at start, and tests swap in their own and put
// the previous one back.

#include <functional>
#include <utility>

template <typename Signature>
class THook {
public:
  using THandler = std::function<Signature>;
  // Returns the previous handler.
  THandler Set(THandler Handler) {
    std::swap(Handler, FHandler);
    return Handler;
  }
  explicit operator bool() const { return static_cast<bool>(FHandler); }
  template <typename... TArgs>
  void operator()(TArgs&&... Args) const {
    FHandler(std::forward<TArgs>(Args)...);
  }
  template <typename... TArgs>
  auto Call(TArgs&&... Args) const {
    return FHandler(std::forward<TArgs>(Args)...);
  }

private:
  THandler FHandler;
};
