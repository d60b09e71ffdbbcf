/*
 * Stores component type descriptions and looks up types, fields and operations by linear search,
 * giving null when nothing matches.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

TypeInfo& TypeRegistry::insert(TypeInfo info) {
  // A repeated name or type overwrites the entry in place, fields and operations included, so
  // TypeInfo pointers already handed out, such as a derived type's base, still point at it.
  for (auto& t : types_)
    if (t->name == info.name || t->type == info.type) {
      *t = std::move(info);
      return *t;
    }
  // Each entry has its own allocation, so growth never moves it.
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  return *types_.back();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& t : types_) out.push_back(t->name);
  return out;
}

}  // namespace engine
