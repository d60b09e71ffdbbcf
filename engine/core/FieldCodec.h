#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;

// A content-relative asset path (a clip, a texture, a controller). The
// loader checks that the file exists; the component loads it when needed.
struct Asset {
  std::string path;
  bool empty() const { return path.empty(); }
};

// Reads one field value of a scene file. References are resolved after the
// whole scene is built, so they may point forwards.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // Throws a ContentError naming the file, the JSON place and what was wanted.
  [[noreturn]] virtual void fail(const std::string& expected, const nlohmann::json& got) = 0;
  virtual void enter(const std::string& key) = 0;
  virtual void leave() = 0;
  virtual void deferObject(const std::string& path, std::function<void(Object*)> set) = 0;
  // `typeName` empty: the first component of the wanted C++ type.
  virtual void deferComponent(const std::string& path, const std::string& typeName, std::function<bool(Component*)> set,
                              const std::string& wanted) = 0;
  virtual void checkAsset(const std::string& path) = 0;
};

std::string jsonKind(const nlohmann::json& j);

template <class T, class = void> struct FieldCodec;

template <> struct FieldCodec<bool> {
  static std::string expected() { return "true or false"; }
  static void read(const nlohmann::json& j, bool& v, FieldReader& r) {
    if (!j.is_boolean()) r.fail(expected(), j);
    v = j.get<bool>();
  }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static std::string expected() { return std::is_integral_v<T> ? "an integer" : "a number"; }
  static void read(const nlohmann::json& j, T& v, FieldReader& r) {
    if (!fits(j)) r.fail(j.is_number() ? inRange() : expected(), j);
    v = j.get<T>();
  }
  static std::string inRange() {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>)
      return "an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
    else
      return "a number from -" + nlohmann::json(Limits::max()).dump() + " to " + nlohmann::json(Limits::max()).dump();
  }
  // A number the field's type cannot hold is refused, never wrapped or
  // turned into an infinity.
  static bool fits(const nlohmann::json& j) {
    if constexpr (std::is_integral_v<T>) {
      if (j.is_number_unsigned()) return std::in_range<T>(j.get<uint64_t>());
      return j.is_number_integer() && std::in_range<T>(j.get<int64_t>());
    } else {
      return j.is_number() && std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max());
    }
  }
};

template <> struct FieldCodec<std::string> {
  static std::string expected() { return "a string"; }
  static void read(const nlohmann::json& j, std::string& v, FieldReader& r) {
    if (!j.is_string()) r.fail(expected(), j);
    v = j.get<std::string>();
  }
};

// A list element that is no number, or one a float cannot hold: the
// latter is named with its place and the range.
inline void failNumber(const nlohmann::json& list, size_t i, const std::string& expected, FieldReader& r) {
  if (!list[i].is_number()) r.fail(expected, list);
  r.enter(std::to_string(i));
  r.fail(FieldCodec<float>::inRange(), list[i]);
}

template <int N> struct VecCodec {
  static std::string expected() { return "a list of " + std::to_string(N) + " numbers"; }
  template <class V> static void read(const nlohmann::json& j, V& v, FieldReader& r) {
    if (!j.is_array() || j.size() != N) r.fail(expected(), j);
    for (int i = 0; i < N; ++i) {
      if (!FieldCodec<float>::fits(j[i])) failNumber(j, i, expected(), r);
      v[i] = j[i].get<float>();
    }
  }
};
template <> struct FieldCodec<Vec2> : VecCodec<2> {};
template <> struct FieldCodec<Vec3> : VecCodec<3> {};

// Colours: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Vec4> {
  static std::string expected() { return "a list of 4 numbers or a \"#RRGGBB\" colour"; }
  static void read(const nlohmann::json& j, Vec4& v, FieldReader& r);
};

// Rotations are written as Euler angles in degrees.
template <> struct FieldCodec<Quat> {
  static std::string expected() { return "a list of 3 angles in degrees"; }
  static void read(const nlohmann::json& j, Quat& v, FieldReader& r) {
    Vec3 e;
    VecCodec<3>::read(j, e, r);
    v = fromEuler(e);
  }
};

template <> struct FieldCodec<Asset> {
  static std::string expected() { return "an asset path"; }
  static void read(const nlohmann::json& j, Asset& v, FieldReader& r) {
    if (j.is_null()) {
      v.path.clear();
      return;
    }
    if (!j.is_string()) r.fail(expected(), j);
    v.path = j.get<std::string>();
    if (!v.path.empty()) r.checkAsset(v.path);
  }
};

template <> struct FieldCodec<Ref<Object>> {
  static std::string expected() { return "an object path"; }
  static void read(const nlohmann::json& j, Ref<Object>& v, FieldReader& r);
};

// A component reference: "Path/To/Object" or {"object": path, "component": type}.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string expected() { return "an object path or {\"object\", \"component\"}"; }
  static void read(const nlohmann::json& j, Ref<T>& v, FieldReader& r) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    std::string path, type;
    if (j.is_string()) {
      path = j.get<std::string>();
    } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
      path = j["object"].get<std::string>();
      if (j.contains("component") && j["component"].is_string()) type = j["component"].get<std::string>();
    } else {
      r.fail(expected(), j);
    }
    r.deferComponent(
        path, type,
        [&v](Component* c) {
          T* t = dynamic_cast<T*>(c);
          v = Ref<T>(t);
          return t != nullptr;
        },
        componentTypeName<T>());
  }
};

template <class T> struct FieldCodec<std::vector<T>> {
  static std::string expected() { return "a list"; }
  static void read(const nlohmann::json& j, std::vector<T>& v, FieldReader& r) {
    if (!j.is_array()) r.fail(expected(), j);
    v.assign(j.size(), T{});
    for (size_t i = 0; i < j.size(); ++i) {
      r.enter(std::to_string(i));
      FieldCodec<T>::read(j[i], v[i], r);
      r.leave();
    }
  }
};

}  // namespace engine
