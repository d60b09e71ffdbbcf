/*
 * Links a component to its object, scene and scheduler. The accessors and the sequence and invoke
 * calls go through `object_`, which starts null, so they need the component attached first;
 * isActiveAndEnabled() tests for that itself.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

std::string componentTypeName(const std::type_info& t) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : t.name();
  // Cuts after the last "::", so "engine::Camera" gives "Camera".
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Clock& Component::clock() const { return object_->scene().clock(); }

std::string Component::typeName() const { return type_ ? type_->name : componentTypeName(typeid(*this)); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Scene& s = scene();
  s.trace().emit("enabled", {{"obj", object_->name()}, {"comp", typeName()}, {"on", on}});
  // On an inactive object only the flag and the trace change; wake and sleep are skipped.
  if (!object_->activeInHierarchy()) return;
  if (on) s.wake(*this);
  else s.sleep(*this, false);
}

SequenceHandle Component::run(Sequence seq) { return scene().scheduler().start(*this, std::move(seq)); }
void Component::stopAll() { scene().scheduler().stopAll(*this); }
// `op` is only a view, so the scheduler is given a string of its own.
void Component::invoke(std::string_view op, float delay) { scene().scheduler().invoke(*this, std::string(op), delay); }
void Component::cancelInvoke() { scene().scheduler().cancelInvoke(*this); }
void Component::cancelInvoke(std::string_view op) { scene().scheduler().cancelInvoke(*this, op); }
bool Component::isInvoking(std::string_view op) const { return scene().scheduler().isInvoking(*this, op); }

}  // namespace engine
