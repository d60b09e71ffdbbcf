#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ArgReader.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class Component;

// The argument of an operation called by name: buttons may pass one.
using OpArg = std::optional<nlohmann::json>;

struct FieldInfo {
  std::string name;
  std::string expected;  // "a number", "a list of object paths", ...
  std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
};

struct OpInfo {
  std::string name;
  std::function<void(Component&, const OpArg&)> call;
};

// What the engine knows of a component type: how to make one, its fields
// by their exact names and its operations by name.
struct TypeInfo {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const TypeInfo* base = nullptr;
  // Checks a component after its fields were read from a scene file: an
  // empty string when it is sound, else what is wrong.
  std::function<std::string(Component&)> validate;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

template <class T> class TypeBuilder;

class TypeRegistry {
 public:
  template <class T> TypeBuilder<T> add(std::string name);
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  std::vector<std::string> names() const;

 private:
  TypeInfo& insert(TypeInfo info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T> class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A member of T or of one of its bases.
  template <class V, class B> TypeBuilder& field(std::string name, V B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    info_.fields.push_back(
        {name, FieldCodec<V>::expected(), [member](Component& c, const nlohmann::json& j, FieldReader& r) {
           FieldCodec<V>::read(j, static_cast<T&>(c).*member, r);
         }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)()) {
    info_.ops.push_back({std::move(name), [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  // The argument is read like a field of that type.
  template <class A> TypeBuilder& op(std::string name, void (T::*fn)(A)) {
    std::string what = "operation '" + name + "' of " + info_.name;
    info_.ops.push_back({name, [fn, what](Component& c, const OpArg& arg) {
                           if (!arg) throw ContentError(what + " needs an argument");
                           std::decay_t<A> value{};
                           ArgReader reader(what);
                           FieldCodec<std::decay_t<A>>::read(*arg, value, reader);
                           (static_cast<T&>(c).*fn)(value);
                         }});
    return *this;
  }
  TypeBuilder& check(std::function<std::string(T&)> f) {
    info_.validate = [f](Component& c) { return f(static_cast<T&>(c)); };
    return *this;
  }
  // Inherits the fields and operations of a registered base type.
  template <class B> TypeBuilder& base(const TypeRegistry& reg) {
    if (const TypeInfo* b = reg.find(std::type_index(typeid(B)))) {
      info_.base = b;
      info_.fields.insert(info_.fields.begin(), b->fields.begin(), b->fields.end());
      info_.ops.insert(info_.ops.begin(), b->ops.begin(), b->ops.end());
    }
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T> TypeBuilder<T> TypeRegistry::add(std::string name) {
  TypeInfo info{std::move(name),
                std::type_index(typeid(T)),
                [] { return std::unique_ptr<Component>(new T()); },
                {},
                {},
                nullptr,
                {}};
  return TypeBuilder<T>(insert(std::move(info)));
}

}  // namespace engine
