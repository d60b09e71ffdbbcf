#pragma once
#include <memory>
#include <string>

#include "engine/core/ContentError.h"

namespace engine {

// Every object and component owns a life token; a Ref watches it, so a
// reference to something destroyed reads as empty instead of dangling.
using LifeToken = std::shared_ptr<const char>;

template <class T> class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& o) : Ref(o.get()) {}

  bool valid() const { return ptr_ && !life_.expired(); }
  explicit operator bool() const { return valid(); }
  // Null when empty or destroyed.
  T* get() const { return valid() ? ptr_ : nullptr; }
  T& operator*() const { return *checked(); }
  T* operator->() const { return checked(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* checked() const {
    if (!valid()) throw ContentError(ptr_ ? "reference to a destroyed object" : "reference not set");
    return ptr_;
  }
  T* ptr_ = nullptr;
  std::weak_ptr<const char> life_;
};

}  // namespace engine
