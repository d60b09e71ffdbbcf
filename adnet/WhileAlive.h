#pragma once
#include <memory>
#include <utility>

namespace adnet {

// Marks the life of an ad object whose network events may still be on the
// way after the game has disposed of it.
using AliveToken = std::shared_ptr<const char>;
inline AliveToken makeAliveToken() { return std::make_shared<const char>(0); }

// Wraps a callback so that it does nothing once the token's owner is gone.
template <class F> auto whileAlive(const AliveToken& token, F f) {
  return [w = std::weak_ptr<const char>(token), f = std::move(f)](auto&&... args) {
    if (!w.expired()) f(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace adnet
