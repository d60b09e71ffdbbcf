#pragma once
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

namespace detail {
inline unsigned shapingEdits = 0;
}

// Writes of any collider's shaping fields so far, in every scene.
inline unsigned shapingEdits() { return detail::shapingEdits; }

// A collider field its body is built from. Every write is counted in
// shapingEdits(), so the bodies of still colliders need no look at their
// fields before each step while nothing was written. It reads as its value.
template <class T> class ShapingField {
 public:
  ShapingField(T value = T{}) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  ShapingField(const ShapingField&) = default;
  ShapingField& operator=(const ShapingField& other) { return *this = other.value_; }
  ShapingField& operator=(T value) {
    value_ = std::move(value);
    ++detail::shapingEdits;
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_;
};

template <class T> struct FieldCodec<ShapingField<T>> {
  static std::string expected() { return FieldCodec<T>::expected(); }
  static void read(const nlohmann::json& j, ShapingField<T>& field, FieldReader& r) {
    T value = field;
    FieldCodec<T>::read(j, value, r);
    field = std::move(value);
  }
};

}  // namespace engine
